/*
 * Lays out the whole HUD on a set of window sizes and checks by geometry that the bars, the side
 * menu and the corner strips stay on screen, keep their texts whole and do not overlap. The
 * fixture takes the scene that HudWorld has already built, puts long values in the session,
 * resizes the headless output to the test's parameter and steps frames, so the tests measure a
 * settled layout. Most checks compare a list of offenders with an empty list, so a failure prints
 * what went wrong.
 */
#include <gtest/gtest.h>

#include <string>

#include "HudWorld.h"
#include "app/ui/LayoutChecks.h"
#include "app/ui/ScreenZones.h"
#include "platform/gfx/NullRenderer.h"
#include "platform/ui/Button.h"

namespace {

// The HUD laid out on a window of each size a player may have, with a player whose name and
// amounts are as long as the bar must hold.
class HudLayoutTest : public HudWorld, public ::testing::WithParamInterface<layout::Window> {
 protected:
  HudLayoutTest() {
    Session& session = Session::Require();
    session.SetUserName("Wwwwwwwwwwww");
    session.SetGold(9999999);
    session.SetCoin(9999999);
    session.SetCrystal(999999);
    Protocol::LoginRes login;
    // The login event makes the top bar write the name and the amounts at once, so the long texts
    // are measured and not a number still counting up.
    EventBus::Instance().loginSucceed.Raise(login);
    // The HUD already exists at this point, so the new size reaches it through the frames stepped
    // next. The reference cast throws if the output is another renderer.
    dynamic_cast<eng::NullRenderer&>(graphics.Output()).SetSize(GetParam().width, GetParam().height);
    harness.Step(2);
  }

  eng::Rect Screen() const { return layout::Screen(GetParam()); }
  eng::Rect Zone(eng::Rect (*zone)(eng::Vector2)) const { return layout::Zone(zone, GetParam()); }
};

TEST_P(HudLayoutTest, TheBarsHoldTheirPiecesOnScreenWithoutCrowdingOrCuttingThem) {
  for (const eng::GameObject* bar : {&Widget<UITopBar>().GetGameObject(), &Widget<UIMainMenu>().GetGameObject()}) {
    SCOPED_TRACE(bar->Name());
    EXPECT_EQ(layout::Outside(*bar, Screen()), std::vector<std::string>{});
    EXPECT_EQ(layout::UnfitTexts(*bar), std::vector<std::string>{});
    EXPECT_EQ(layout::OverlappingChildren(*bar), std::vector<std::string>{});
  }
  // The menu's items sit under its "Items" child, so they are compared with one another in a check
  // of their own.
  EXPECT_EQ(layout::OverlappingChildren(Child(Widget<UIMainMenu>(), "Items")), std::vector<std::string>{});
  // The bars are the zones every view leaves free.
  EXPECT_TRUE(layout::Inside(layout::OnScreen(Widget<UITopBar>().GetGameObject()), Zone(&ScreenZones::TopBar)));
  EXPECT_TRUE(layout::Inside(layout::OnScreen(Widget<UIMainMenu>().GetGameObject()), Zone(&ScreenZones::BottomBar)));
  // If the content zone shared area with a bar, a view that fills its zone would run under the
  // HUD.
  EXPECT_FALSE(layout::Overlap(Zone(&ScreenZones::Content), Zone(&ScreenZones::TopBar)));
  EXPECT_FALSE(layout::Overlap(Zone(&ScreenZones::Content), Zone(&ScreenZones::BottomBar)));
}

TEST_P(HudLayoutTest, TheOpenSideMenuShowsEveryEntryWhole) {
  UISideMenu& side = Widget<UISideMenu>();
  side.Show();
  // The panel slides in, so it is measured after the slide; earlier it could still be partly off
  // screen.
  harness.StepSeconds(0.6);
  const eng::GameObject& panel = Child(side, "Panel");
  EXPECT_EQ(layout::Outside(panel, Screen()), std::vector<std::string>{});
  EXPECT_EQ(layout::UnfitTexts(panel), std::vector<std::string>{});
  EXPECT_EQ(layout::OverlappingChildren(panel), std::vector<std::string>{});
  // Below the top bar, which stays drawn over it.
  for (const eng::Button* button : panel.GetComponentsInChildren<eng::Button>()) {
    EXPECT_FALSE(layout::Overlap(layout::OnScreen(button->GetGameObject()), Zone(&ScreenZones::TopBar)))
        << button->GetGameObject().Name();
  }
}

TEST_P(HudLayoutTest, TheNoticeAndTheWaitForAnOpponentStackInTheContentsTopRightCorner) {
  Session& session = Session::Require();
  // The session gets the list first, because the event below passes on the list that the session
  // holds.
  session.SetNotices(std::make_shared<std::vector<std::string>>(
      std::vector<std::string>{"Servers restart at 04:00 for an hour of maintenance."}));
  EventBus::Instance().noticeChanged.Raise(*session.Notices());
  EventBus::Instance().customBattleCreated.Raise();  // the longer of the two waits
  harness.Step(2);
  const eng::GameObject& notice = Widget<UINoticeWidget>().GetGameObject();
  const eng::GameObject& waiting = Widget<UIFindingGameStateWidget>().GetGameObject();
  // A hidden strip has no layout worth measuring, so the test stops here if either one is not
  // shown.
  ASSERT_TRUE(notice.ActiveInHierarchy());
  ASSERT_TRUE(waiting.ActiveInHierarchy());
  const eng::Rect content = Zone(&ScreenZones::Content);
  for (const eng::GameObject* strip : {&notice, &waiting}) {
    SCOPED_TRACE(strip->Name());
    EXPECT_TRUE(layout::Inside(layout::OnScreen(*strip), content));
    // The left edge must lie strictly right of the middle: in a zone from x 0 to 1920 a strip
    // starting at 960 fails.
    EXPECT_GT(layout::OnScreen(*strip).xMin(), content.center().x) << "in the right half, clear of the season panel";
    EXPECT_EQ(layout::UnfitTexts(*strip), std::vector<std::string>{});
    EXPECT_EQ(layout::OverlappingChildren(*strip), std::vector<std::string>{});
  }
  EXPECT_FALSE(layout::Overlap(layout::OnScreen(notice), layout::OnScreen(waiting)));
}

// Runs the tests above once for each window in the list, with the window's name as part of the
// test's name.
INSTANTIATE_TEST_SUITE_P(Windows, HudLayoutTest, layout::Windows, layout::WindowName);

}  // namespace
