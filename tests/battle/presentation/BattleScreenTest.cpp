#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "app/ui/UIOverlays.h"
#include "app/views/ViewManager.h"
#include "app/widgets/UIWidgetManager.h"
#include "battle/presentation/BattleGround.h"
#include "battle/presentation/BattleScreen.h"
#include "battle/presentation/BattleView.h"
#include "battle/presentation/UIBattleTestTool.h"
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
    withScenery = false;
    PresentationTest::SetUp();
    eng::EventSystem::Current().Reset();
    Session::RegisterDataAsset();
    Protocol::LoginRes login;
    login.mutable_logindata()->mutable_user()->set_id("red");
    login.mutable_logindata()->mutable_user()->set_name("Red");
    login.mutable_logindata()->mutable_totalrecord();
    login.mutable_logindata()->mutable_dailyrecord();
    Session::Require().Bind(login);
    UIOverlays::RegisterTemplates();
    UIOverlays::Build();
    eng::Canvas& views = eng::UIBuilder::CreateCanvas("Views");
    eng::UIBuilder::CreateRect("MainView", views.GetTransform()).GetGameObject().AddComponent<PlainMainView>();
    manager = &views.GetGameObject().AddComponent<ViewManager>();
    manager->canvas = views.GetGameObject().GetComponent<eng::RectTransform>();
    manager->settings = std::make_shared<ViewSettings>();
    eng::Canvas& hud = eng::UIBuilder::CreateCanvas("Hud");
    widgets = &hud.GetGameObject().AddComponent<UIWidgetManager>();
    harness->Step();
    // The emote selection belongs to the profile screens, outside this library.
    BattleView::showEmoteSelect = [] {};
    BattleScreen::Build();
    manager->Initialize();
    widgets->Initialize();
    manager->ChangeView(ViewType::Main);
  }

  void TearDown() override {
    BattleView::showEmoteSelect = nullptr;
    harness.reset();
    eng::EventSystem::Current().Reset();
    PresentationTest::TearDown();
  }

  eng::Graphics graphics{std::make_unique<eng::NullRenderer>(1920, 1080)};
  eng::UISystem ui;
  ViewManager* manager = nullptr;
  UIWidgetManager* widgets = nullptr;
};

TEST_F(BattleScreenTest, TheBuiltSceneHasEveryPartAndAMissingOneIsNamed) {
  EXPECT_EQ(BattleScreen::Check(), std::vector<std::string>{});
  eng::Object::Destroy(eng::Object::FindObjectOfType<BattleGround>(true)->GetGameObject());
  BattleView::showEmoteSelect = nullptr;
  harness->Step();
  EXPECT_EQ(BattleScreen::Check(),
            (std::vector<std::string>{"BattleGround", "the emote button's link (BattleView::showEmoteSelect)"}));
}

TEST_F(BattleScreenTest, AMatchedTestBattleIsBuiltDrawnAndPlayedInTheAppsContextAndGoneAfterIt) {
  ASSERT_TRUE(BattleContext::HasCurrent()) << "the connection binds matched battles to the app's context";
  Battle::Instance().Bind(MakeBattleInfo("Test", 5, true));
  manager->ChangeView(ViewType::Battle);
  BattleView* view = eng::Object::FindObjectOfType<BattleView>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->World());
  UIBattleTestTool* tool = eng::Object::FindObjectOfType<UIBattleTestTool>(true);
  ASSERT_NE(tool, nullptr);
  EXPECT_TRUE(tool->GetGameObject().ActiveSelf());

  harness->StepSeconds(3.0);
  EXPECT_GT(Battle::Instance().Tick(), 0) << "the frames run the ticks";
  ecs::World& world = BattleContext::Current().EntityWorld();
  const auto units = world.CreateQuery(ecs::With<ParameterComponent>{}).Entities();
  ASSERT_FALSE(units.IsEmpty());
  for (ecs::Entity unit : units) EXPECT_TRUE(world.FindManaged<CharacterRef>(unit)) << "every unit is drawn";

  manager->ChangeView(ViewType::Main);
  EXPECT_FALSE(view->World());
  EXPECT_TRUE(world.CreateQuery(ecs::With<ParameterComponent>{}).Entities().IsEmpty());
  EXPECT_FALSE(tool->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace presentation_test
