/*
 * Checks how the view manager moves between views: which ones it slides, cuts, parks or
 * deactivates, and in what order it calls them and raises its events. The four test views write
 * each call into one log, to which the fixture adds the viewChanged events, so a single list shows
 * the order across views and bus. Progress ratios are collected separately in changing. Frames
 * advance only when a test steps the harness, so whatever is checked straight after ChangeView
 * happened inside that call. The last test covers the camera size for different screen shapes.
 */
#include <gtest/gtest.h>

#include "app/ui/UIErrorMessagePopup.h"
#include "app/ui/UIMessagePopup.h"
#include "app/views/AspectUtils.h"
#include "app/views/ViewWorld.h"
#include "protocol.pb.h"

namespace {

using Log = std::vector<std::string>;

class ViewManagerTest : public ViewWorld {
 protected:
  ViewManagerTest()
      : main(AddView(ViewType::Main, "Main")),
        card(AddView(ViewType::Card, "Card")),
        lootBox(AddView(ViewType::LootBox, "LootBox")),
        battle(AddView(ViewType::Battle, "Battle")),
        manager(StartManager()) {}

  TestView& main;
  TestView& card;
  TestView& lootBox;
  TestView& battle;
  ViewManager& manager;
};

TEST_F(ViewManagerTest, InitializeParksEveryViewActiveBelowTheScreen) {
  for (const TestView* view : {&main, &card, &lootBox, &battle}) {
    EXPECT_TRUE(view->GetGameObject().ActiveSelf()) << view->Name();
    // One screen height down, just out of sight.
    EXPECT_EQ(view->GetTransform().LocalPosition(), eng::Vector3(0.0f, -1080.0f, 0.0f)) << view->Name();
    EXPECT_EQ(view->GetComponent<eng::RectTransform>()->SizeDelta(), eng::Vector2(0.0f, 0.0f)) << view->Name();
  }
  EXPECT_EQ(manager.CurrentView(), ViewType::None);
  EXPECT_EQ(ViewManager::CurrentViewType(), ViewType::None);
  EXPECT_FLOAT_EQ(eng::Camera::Main()->OrthographicSize(), 5.4f);
  EXPECT_EQ(manager.FindView(ViewType::Card), &card);
  // No Shop view was added, so the lookup gives null.
  EXPECT_EQ(manager.FindView(ViewType::Shop), nullptr);
}

TEST_F(ViewManagerTest, TheFirstChangeCutsToTheViewAndParksTheRest) {
  manager.ChangeView(ViewType::Main, true);
  // The other views are hidden first, then the change is announced, then the new view is shown and
  // is ready, all within one call since there is nothing to slide from.
  EXPECT_EQ(*log, (Log{"Card.Hide", "LootBox.Hide", "Battle.Hide", "changed 0>1", "Main.Show", "Main.Ready"}));
  EXPECT_EQ(changing, std::vector<float>{1.0f});
  EXPECT_EQ(Y(main), 0.0f);
  for (const TestView* parked : {&card, &lootBox, &battle}) {
    // The first cut moves the other views far away but leaves them active, whereas a finished
    // slide deactivates them.
    EXPECT_EQ(Y(*parked), -10000.0f) << parked->Name();
    EXPECT_TRUE(parked->GetGameObject().ActiveSelf()) << parked->Name() << " stays active";
  }
  EXPECT_EQ(ViewManager::CurrentViewType(), ViewType::Main);
  EXPECT_EQ(ViewManager::CurrentViewVariable().Value(), 1);
}

TEST_F(ViewManagerTest, AHigherViewRisesFromBelowAndALowerOneComesDown) {
  manager.ChangeView(ViewType::Main, true);
  const struct {
    TestView* from;
    TestView* to;
    ViewType next;
    float fromTarget;
  } slides[] = {{&main, &card, ViewType::Card, H}, {&card, &main, ViewType::Main, -H}};
  for (const auto& slide : slides) {
    log->clear();
    changing.clear();
    manager.ChangeView(slide.next);
    harness.Step(6);
    const float from = Y(*slide.from);
    const float to = Y(*slide.to);
    EXPECT_GT(std::abs(from), 0.0f);
    EXPECT_LT(std::abs(from), H);
    // For example, with Main at 300 on its way up, Card is at -780, and 300 - (-780) = 1080.
    EXPECT_NEAR(from - to, slide.fromTarget, 0.01f) << "both move together, a screen apart";
    EXPECT_EQ(std::count(log->begin(), log->end(), slide.to->Name() + ".Ready"), 0) << "not arrived yet";
    EXPECT_TRUE(slide.from->GetGameObject().ActiveSelf());
    harness.StepSeconds(SlideSeconds);
    EXPECT_FLOAT_EQ(Y(*slide.to), 0.0f);
    EXPECT_FLOAT_EQ(Y(*slide.from), slide.fromTarget);
    EXPECT_EQ(std::count(log->begin(), log->end(), slide.to->Name() + ".Ready"), 1);
    for (const TestView* view : {&main, &card, &lootBox, &battle}) {
      EXPECT_EQ(view->GetGameObject().ActiveSelf(), view == slide.to) << view->Name();
    }
    ASSERT_GE(changing.size(), 2u);
    EXPECT_GT(changing.front(), 0.0f);
    EXPECT_TRUE(std::is_sorted(changing.begin(), changing.end()));
    // The last frame may step past the end of the slide, so the final ratio can be slightly above
    // 1. Positions are still exact, as checked above.
    EXPECT_GE(changing.back(), 1.0f);
    EXPECT_LT(changing.back(), 1.1f);
  }
}

TEST_F(ViewManagerTest, AnInterruptedSlideGoesOnFromWhereTheOldViewStands) {
  manager.ChangeView(ViewType::Main, true);
  manager.ChangeView(ViewType::Card);
  harness.Step(5);
  const float cardMidway = Y(card);
  ASSERT_LT(cardMidway, 0.0f);
  manager.ChangeView(ViewType::LootBox);
  // One frame of the new slide: Card rises on from its interim place toward +H.
  EXPECT_GT(Y(card), cardMidway);
  // Allows at most a tenth of the way left. With Card at -600 there are 1680 to go, so it must lie
  // between -600 and -432; a slide restarted from 0 would fail.
  EXPECT_LT(Y(card), cardMidway + (H - cardMidway) / 10.0f);
  EXPECT_EQ(Y(main), -10000.0f) << "neither old nor new: parked";
  harness.StepSeconds(SlideSeconds);
  EXPECT_FLOAT_EQ(Y(card), H);
  EXPECT_FLOAT_EQ(Y(lootBox), 0.0f);
}

TEST_F(ViewManagerTest, EnteringAndLeavingTheBattleCutWithoutASlide) {
  manager.ChangeView(ViewType::Main, true);
  log->clear();
  changing.clear();
  manager.ChangeView(ViewType::Battle);
  EXPECT_EQ(log->back(), "Battle.Ready") << "in the same call";
  EXPECT_EQ(changing, std::vector<float>{1.0f});
  EXPECT_EQ(Y(battle), 0.0f);
  // Unlike the first change of all, a cut from one view to another deactivates those left behind.
  for (const TestView* view : {&main, &card, &lootBox}) EXPECT_FALSE(view->GetGameObject().ActiveSelf());
  const eng::Transform& camera = eng::Camera::Main()->GetTransform();
  EXPECT_NEAR(camera.Position().y, 30.0f, 1e-4f);
  // A z of 0.7071068, with an equal w in the settings, is a quarter turn about the z axis.
  EXPECT_NEAR(camera.Rotation().z, 0.7071068f, 1e-4f);

  changing.clear();
  manager.ChangeView(ViewType::Main);
  EXPECT_EQ(log->back(), "Main.Ready");
  EXPECT_EQ(changing, std::vector<float>{1.0f});
  EXPECT_FALSE(battle.GetGameObject().ActiveSelf());
  // Although nothing slid, the battle ends where a slide to a lower view would have left it.
  EXPECT_EQ(Y(battle), -H);
  EXPECT_EQ(Y(main), 0.0f);
  EXPECT_TRUE(main.GetGameObject().ActiveSelf());
}

TEST_F(ViewManagerTest, TheCameraTakesThePoseOfTheNewViewAtOnce) {
  manager.ChangeView(ViewType::Main, true);
  manager.ChangeView(ViewType::Card);
  // No frame has run, so the camera has jumped to the pose from the settings while the views are
  // still sliding.
  EXPECT_NEAR(eng::Camera::Main()->GetTransform().Position().x, -19.2f, 1e-4f);
  manager.ChangeView(ViewType::LootBox);
  EXPECT_NEAR(eng::Camera::Main()->GetTransform().Position().x, 19.2f, 1e-4f);
}

TEST_F(ViewManagerTest, PopupsAreClosedBeforeTheNewViewShows) {
  manager.ChangeView(ViewType::Main, true);
  harness.StepSeconds(0.1);
  int closed = 0;
  UIMessagePopup::Confirm("hi", nullptr).OnClose([&] { ++closed; });
  log->clear();
  manager.ChangeView(ViewType::Card);
  EXPECT_EQ(closed, 1);
  // A test view writes this entry when it is shown while a popup is open. Its absence proves the
  // order, which the closed count alone would not.
  EXPECT_EQ(std::count(log->begin(), log->end(), "Card.SawOpenPopup"), 0);
}

TEST_F(ViewManagerTest, AForcedChangeToTheCurrentViewShowsItAgainWithoutArriving) {
  manager.ChangeView(ViewType::Card, true);
  harness.StepSeconds(0.1);
  log->clear();
  changing.clear();
  manager.ChangeView(ViewType::Card, true);
  // The view is shown again and the change announced as 2>2, but there is no Ready entry and no
  // progress event, since nothing moves.
  EXPECT_EQ(*log, (Log{"Main.Hide", "LootBox.Hide", "Battle.Hide", "changed 2>2", "Card.Show"}));
  EXPECT_TRUE(changing.empty());
}

TEST_F(ViewManagerTest, UnforcedChangesToTheSameViewOrWithoutANameAreIgnored) {
  manager.ChangeView(ViewType::Main, true);
  log->clear();
  manager.ChangeView(ViewType::Main);
  Session::Require().SetUserName("");  // the name equals the (empty) user id: not chosen yet
  manager.ChangeView(ViewType::Card);
  EXPECT_TRUE(log->empty());
  EXPECT_EQ(manager.CurrentView(), ViewType::Main);
  // Forcing skips the name check too, so the same change now goes through.
  manager.ChangeView(ViewType::Card, true);
  EXPECT_EQ(manager.CurrentView(), ViewType::Card);
}

TEST_F(ViewManagerTest, TheFirstLoginOpensTheMainViewAndLaterOnesRefreshTheCurrent) {
  // With no name an ordinary change would be ignored, yet the first login still has to open the
  // main view.
  Session::Require().SetUserName("");
  EventBus::Instance().loginSucceed.Raise(Protocol::LoginRes());
  EXPECT_EQ(manager.CurrentView(), ViewType::Main);
  harness.StepSeconds(0.1);
  log->clear();
  EventBus::Instance().loginSucceed.Raise(Protocol::LoginRes());
  EXPECT_EQ(*log, Log{"Main.Refresh"});
}

TEST_F(ViewManagerTest, AGivenUpConnectionAsksThenReturnsToTheTitle) {
  manager.ChangeView(ViewType::Main, true);
  EventBus::Instance().connectFailed.Raise();
  auto* popup = UIPopupManager::Require().Find<UIMessagePopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->msgText->GetText(), Text("CONTEXT_RECONNECT_FAIL"));
  EXPECT_EQ(titleLoads, 0);
  const auto views = log;
  popup->OnClickYes();
  EXPECT_EQ(titleLoads, 1);
  // At least one, because clean-up may run more than once on the way to the title.
  EXPECT_GE(std::count(views->begin(), views->end(), "Main.CleanUp"), 1);
}

TEST_F(ViewManagerTest, ConfirmingAnErrorLeavesTheBattleOnly) {
  for (ViewType during : {ViewType::Battle, ViewType::Card}) {
    manager.ChangeView(during, true);
    // Twice the slide time, so the view has settled before the popup opens.
    harness.StepSeconds(0.5);
    UIErrorMessagePopup& popup = UIErrorMessagePopup::Show("oops");
    harness.StepSeconds(0.5);
    // A tap beside it neither closes it nor skips what its button does.
    pointer.Tap({40.0f, 40.0f});
    harness.Step();
    ASSERT_EQ(OpenPopups().size(), 1u);
    EXPECT_EQ(manager.CurrentView(), during);
    Tap(Child(popup, "Confirm"));
    // From the battle, confirming leads to Main; from Card the view stays as it is.
    EXPECT_EQ(manager.CurrentView(), during == ViewType::Battle ? ViewType::Main : ViewType::Card);
    EXPECT_TRUE(OpenPopups().empty());
    harness.StepSeconds(0.5);
  }
}

TEST_F(ViewManagerTest, CleanUpMayComeTwice) {
  manager.Cleanup();
  manager.Cleanup();
  EXPECT_EQ(std::count(log->begin(), log->end(), "Card.CleanUp"), 2);
  // Before clean-up this login would have opened the main view, so a current view of None shows
  // that the manager has unsubscribed.
  EventBus::Instance().loginSucceed.Raise(Protocol::LoginRes());
  EXPECT_EQ(manager.CurrentView(), ViewType::None) << "no longer listening";
}

TEST(AspectUtils, TheCameraKeepsTheDesignWidth) {
  // The size is half the visible height, and half the width stays 9.6: 9.6 * 1080 / 2340 = 4.43 on
  // a wide screen and 9.6 * 1080 / 1440 = 7.2 on a narrow one. A 0 x 0 screen has no ratio and
  // gets the design size.
  const struct {
    int width, height;
    float size;
  } cases[] = {{1920, 1080, 5.4f}, {2340, 1080, 4.4307692f}, {1440, 1080, 7.2f}, {0, 0, 5.4f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(AspectUtils::GetDefaultOrthographicSize(c.width, c.height), c.size, 1e-4f) << c.width;
  }
  EXPECT_NEAR(AspectUtils::GetDefaultOrthographicSize(2340, 1080) - AspectUtils::DesignOrthographicSize, -0.9692f,
              1e-3f);
}

}  // namespace
