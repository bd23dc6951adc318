/*
 * Builds the battle screen into a headless main scene, then plays a test battle on it and measures
 * its layout in a range of window sizes. SetUp makes the renderer, UI system, session, overlays,
 * camera and views first, lets BattleScreen build its part, and then initializes the managers and
 * shows the main view. A battle is bound before the view manager changes to the battle view, which
 * creates the battle's world; changing back removes it. The layout test takes a window and a
 * battle type as parameters, collects the screen rectangles of the HUD's pieces and of both nexus,
 * and checks them for overlaps.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "PresentationFixture.h"
#include "app/ui/LayoutChecks.h"
#include "app/ui/UIOverlays.h"
#include "app/views/ViewManager.h"
#include "app/widgets/UIWidgetManager.h"
#include "battle/presentation/BattleGround.h"
#include "battle/presentation/BattleScreen.h"
#include "battle/presentation/BattleView.h"
#include "battle/presentation/UIBattleTestTool.h"
#include "battle/presentation/hand/UIBattleControls.h"
#include "battle/presentation/hand/UICard.h"
#include "battle/presentation/hand/UICardSlot.h"
#include "battle/presentation/hud/EnergyBar.h"
#include "battle/presentation/hud/UIBattleWidget.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/gfx/Camera.h"
#include "battle/simulation/BattleWorld.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "net/Session.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/NullRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISystem.h"
#include "protocol.pb.h"

namespace presentation_test {
namespace {

// An empty view of type Main, so the view manager has somewhere to start from and to return to
// when the battle closes.
class PlainMainView final : public View {
 public:
  ViewType Type() const override { return ViewType::Main; }
  void Refresh() override {}
  void OnInitialize() override {}
  void OnCleanUp() override {}
  void OnShow() override {}
};

// The main scene as the app builds it, far enough for the battle: views, HUD and the battle part.
class BattleScreenTest : public PresentationTest {
 protected:
  void SetUp() override {
    // Set ahead of the base SetUp so that it is already in force while that runs.
    withScenery = false;
    PresentationTest::SetUp();
    // Made on the running engine, so that they draw and lay out in its frames.
    graphics.emplace(std::make_unique<eng::NullRenderer>(1920, 1080));
    ui.emplace();
    // The event system is reached through a static Current(), so it is reset here and again in
    // TearDown to keep one test's state out of the next.
    eng::EventSystem::Current().Reset();
    Session::RegisterDataAsset();
    Protocol::LoginRes login;
    // The user takes the id of player 0 in the battles that MakeBattleInfo makes.
    login.mutable_logindata()->mutable_user()->set_id("red");
    login.mutable_logindata()->mutable_user()->set_name("Red");
    // Calling the mutable accessor is enough to make the empty sub-message present in the reply.
    login.mutable_logindata()->mutable_totalrecord();
    login.mutable_logindata()->mutable_dailyrecord();
    Session::Require().Bind(login);
    UIOverlays::RegisterTemplates();
    UIOverlays::Build();
    // The main camera and the views with their built-in camera poses, as the app has them.
    eng::GameObject& camera = eng::GameObject::Create("MainCamera");
    camera.SetTag("MainCamera");
    camera.AddComponent<eng::Camera>();
    eng::Canvas& views = eng::UIBuilder::CreateCanvas("Views");
    eng::UIBuilder::CreateRect("MainView", views.GetTransform()).GetGameObject().AddComponent<PlainMainView>();
    manager = &views.GetGameObject().AddComponent<ViewManager>();
    manager->canvas = views.GetGameObject().GetComponent<eng::RectTransform>();
    eng::Canvas& hud = eng::UIBuilder::CreateCanvas("Hud");
    widgets = &hud.GetGameObject().AddComponent<UIWidgetManager>();
    harness->Step();
    // The emote selection belongs to the profile screens, outside this library.
    BattleView::showEmoteSelect = [] {};
    BattleScreen::Build();
    // The managers are initialized after the battle part is built, because the widget manager
    // gathers and hides the widgets below it at this point.
    manager->Initialize();
    widgets->Initialize();
    manager->ChangeView(ViewType::Main);
  }

  void TearDown() override {
    // The link is static and would otherwise outlive the fixture.
    BattleView::showEmoteSelect = nullptr;
    // The UI system and the graphics were made on the harness's engine, so they are released
    // before the harness, in the reverse order of their making.
    ui.reset();
    graphics.reset();
    harness.reset();
    eng::EventSystem::Current().Reset();
    PresentationTest::TearDown();
  }

  // Both are optional so that they can be made once the engine runs and be destroyed before it,
  // which plain members would not allow.
  std::optional<eng::Graphics> graphics;
  std::optional<eng::UISystem> ui;
  ViewManager* manager = nullptr;
  UIWidgetManager* widgets = nullptr;
};

TEST_F(BattleScreenTest, TheBuiltSceneHasEveryPartAndAMissingOneIsNamed) {
  EXPECT_EQ(BattleScreen::Check(), std::vector<std::string>{});
  // Two kinds of gap are made, a missing object and a missing link, and Check has to name both in
  // this order. The step below lets the destruction happen before Check looks.
  eng::Object::Destroy(eng::Object::FindObjectOfType<BattleGround>(true)->GetGameObject());
  BattleView::showEmoteSelect = nullptr;
  harness->Step();
  EXPECT_EQ(BattleScreen::Check(),
            (std::vector<std::string>{"BattleGround", "the emote button's link (BattleView::showEmoteSelect)"}));
}

TEST_F(BattleScreenTest, AMatchedTestBattleIsBuiltDrawnAndPlayedInTheAppsContextAndGoneAfterIt) {
  ASSERT_TRUE(BattleContext::HasCurrent()) << "the connection binds matched battles to the app's context";
  // Binding has to come first: showing the battle view is what creates the world, and it does so
  // for the battle bound at that time.
  Battle::Instance().Bind(MakeBattleInfo("Test", 5, true));
  manager->ChangeView(ViewType::Battle);
  BattleView* view = eng::Object::FindObjectOfType<BattleView>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->World());
  // The search includes inactive objects, so a tool that was wrongly left hidden is still found
  // and fails on its active state.
  UIBattleTestTool* tool = eng::Object::FindObjectOfType<UIBattleTestTool>(true);
  ASSERT_NE(tool, nullptr);
  EXPECT_TRUE(tool->GetGameObject().ActiveSelf());

  harness->StepSeconds(3.0);
  EXPECT_GT(Battle::Instance().Tick(), 0) << "the frames run the ticks";
  ecs::World& world = BattleContext::Current().EntityWorld();
  const auto units = world.CreateQuery(ecs::With<ParameterComponent>{}).Entities();
  // A loop over no units would pass without checking one, so the query must find some first.
  ASSERT_FALSE(units.IsEmpty());
  for (ecs::Entity unit : units) EXPECT_TRUE(world.FindManaged<CharacterRef>(unit)) << "every unit is drawn";

  manager->ChangeView(ViewType::Main);
  // There are two worlds here: the view's battle world is gone, while the context's entity world
  // lives on and must hold no units any more.
  EXPECT_FALSE(view->World());
  EXPECT_TRUE(world.CreateQuery(ecs::With<ParameterComponent>{}).Entities().IsEmpty());
  EXPECT_FALSE(tool->GetGameObject().ActiveSelf());
}

// The battle screen on a window of each size a player may have, in a battle of each HUD set: the
// Dual set (a test battle shows it, with its test tool) and the cooperative one.
class BattleLayoutTest : public BattleScreenTest,
                         public ::testing::WithParamInterface<std::tuple<layout::Window, std::string>> {
 protected:
  using Piece = std::pair<std::string, eng::Rect>;

  layout::Window Window() const { return std::get<0>(GetParam()); }

  // What the HUD shows, each as a player sees it: the panels of the shown set, the screen's
  // buttons, the test tool, the hand's slots and the energy bar with its amount.
  std::vector<Piece> Pieces() const {
    std::vector<Piece> pieces;
    const auto add = [&](const eng::GameObject& object) { pieces.emplace_back(object.Name(), layout::OnScreen(object)); };
    for (const UIBattleWidget* set : eng::Object::FindObjectsOfType<UIBattleWidget>()) {
      const eng::Transform& t = set->GetTransform();
      for (std::size_t i = 0; i < t.ChildCount(); ++i) {
        // A hidden panel takes no room on screen, so it is left out of the overlap checks.
        if (t.GetChild(i).GetGameObject().ActiveInHierarchy()) add(t.GetChild(i).GetGameObject());
      }
    }
    for (const char* name : {"ExitButton", "EmoteButton", "CardReplaceButton", "Debug", "UIBattleTestTool"}) {
      const eng::GameObject* object = harness->Find(name);
      // A name that is not found or not visible is passed over here; the minimum count in the test
      // is what catches it.
      if (object != nullptr && object->ActiveInHierarchy()) add(*object);
    }
    // The hand and the energy bar are used directly, so this is called with the battle view open.
    const UIBattleControls* hand = eng::Object::FindObjectOfType<UIBattleControls>();
    for (const auto* slots : {&hand->currentCardSlots, &hand->nextCardSlots}) {
      for (const auto& slot : *slots) add(slot->GetGameObject());
    }
    const EnergyBar* energy = eng::Object::FindObjectOfType<EnergyBar>();
    add(energy->GetGameObject());
    add(energy->amountText->GetGameObject());
    return pieces;
  }

  // Each nexus's art on screen, from its feet to the top of the gem that floats a fifth of its
  // height above its rig.
  static std::vector<eng::Rect> Nexus() {
    std::vector<eng::Rect> nexus;
    ecs::World& world = BattleContext::Current().EntityWorld();
    const eng::Camera* camera = eng::Camera::Main();
    for (ecs::Entity entity : world.CreateQuery(ecs::With<ParameterComponent>{}).Entities()) {
      if (world.Get<ParameterComponent>(entity).unitType != UnitType::Nexus) continue;
      const auto ref = world.FindManaged<CharacterRef>(entity);
      const eng::SkeletonAnimation* rig = ref && ref->Get() ? ref->Get()->Rig() : nullptr;
      // A nexus whose character or rig data is not there yet is skipped; the test's demand for
      // exactly two makes that visible.
      if (rig == nullptr || !rig->Data()) continue;
      const eng::RigData& data = *rig->Data();
      // The rig's origin is at the feet in the middle of its width. A rig 2 wide and 3 high gives
      // the corners (-1, 0) and (1, 3.6), the latter from 3 * 1.2.
      const eng::Vector3 a = camera->WorldToScreenPoint(rig->GetTransform().TransformPoint({-data.width * 0.5f, 0.0f, 0.0f}));
      const eng::Vector3 b =
          camera->WorldToScreenPoint(rig->GetTransform().TransformPoint({data.width * 0.5f, data.height * 1.2f, 0.0f}));
      // A mirrored rig swaps its left and right corners on screen, so the smaller and larger value
      // are picked for each axis.
      nexus.push_back(eng::Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)));
    }
    return nexus;
  }
};

TEST_P(BattleLayoutTest, TheHudStaysOnScreenWholeAndClearOfItselfAndOfBothNexus) {
  const std::string& type = std::get<1>(GetParam());
  // The size is set before the view opens, so the battle screen is laid out for this window from
  // the start. The cast to a reference throws if the output is another renderer.
  dynamic_cast<eng::NullRenderer&>(graphics->Output()).SetSize(Window().width, Window().height);
  // Names as long as a name may be, with the tier of the longest name.
  Core::BattleInfo info = MakeBattleInfo(type, 5, true);
  // The players are copied into a vector, edited there and put back as a new list, so the existing
  // list is not edited in place.
  std::vector<Core::BattlePlayerInfo> players = info.players.Items();
  for (Core::BattlePlayerInfo& player : players) {
    player.name = "Wwwwwwwwwwww";
    player.tier = 3;
  }
  info.players = SharedList<Core::BattlePlayerInfo>(std::move(players));
  Battle::Instance().Bind(info);
  manager->ChangeView(ViewType::Battle);
  // The cooperative battle waits for this event; the test battle reaches Playing without it.
  if (type == "Coop") EventBus::Instance().battleStarted.Raise();  // the server's start
  harness->StepSeconds(3.0);  // the opening hand has flown in, the nexus stand
  ASSERT_EQ(Battle::Instance().State(), BattleState::Playing);

  const eng::Rect screen = layout::Screen(Window());
  std::vector<const eng::GameObject*> roots = {&eng::Object::FindObjectOfType<BattleView>()->GetGameObject(),
                                               &eng::Object::FindObjectOfType<UIBattleControls>()->GetGameObject(),
                                               &eng::Object::FindObjectOfType<EnergyBar>()->GetGameObject()};
  for (const UIBattleWidget* set : eng::Object::FindObjectsOfType<UIBattleWidget>()) roots.push_back(&set->GetGameObject());
  for (const eng::GameObject* root : roots) {
    SCOPED_TRACE(root->Name());
    // Both helpers return what they find wrong, so an empty list means that everything under this
    // root fits.
    EXPECT_EQ(layout::Outside(*root, screen), std::vector<std::string>{});
    EXPECT_EQ(layout::UnfitTexts(*root), std::vector<std::string>{});
  }

  const std::vector<Piece> pieces = Pieces();
  // Pieces that are not shown cannot overlap, so too short a list would let the checks below pass
  // for nothing.
  ASSERT_GE(pieces.size(), type == "Coop" ? 17u : 15u) << "a piece of the HUD is not shown";
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // Starting at i + 1 compares each pair once and no piece with itself: 15 pieces give 15 * 14 /
    // 2 = 105 pairs.
    for (std::size_t j = i + 1; j < pieces.size(); ++j) {
      EXPECT_FALSE(layout::Overlap(pieces[i].second, pieces[j].second)) << pieces[i].first << " x " << pieces[j].first;
    }
  }
  const std::vector<eng::Rect> nexus = Nexus();
  ASSERT_EQ(nexus.size(), 2u);
  for (const eng::Rect& art : nexus) {
    for (const Piece& piece : pieces) EXPECT_FALSE(layout::Overlap(piece.second, art)) << piece.first << " covers a nexus";
  }
}

// Combine runs each window with both battle types.
INSTANTIATE_TEST_SUITE_P(Windows, BattleLayoutTest, ::testing::Combine(layout::Windows, ::testing::Values("Test", "Coop")),
                         [](const ::testing::TestParamInfo<std::tuple<layout::Window, std::string>>& info) {
                           const layout::Window window = std::get<0>(info.param);
                           // A test battle on a window of 1920 by 1080 would be named
                           // Test_1920x1080. Test names must be unique and may hold only letters,
                           // digits and underscores, hence the "x" between the numbers.
                           return std::get<1>(info.param) + "_" + std::to_string(window.width) + "x" +
                                  std::to_string(window.height);
                         });

}  // namespace
}  // namespace presentation_test
