#include <gtest/gtest.h>

#include <string>

#include "HudWorld.h"
#include "app/ui/LayoutChecks.h"
#include "app/ui/ScreenZones.h"
#include "platform/gfx/NullRenderer.h"
#include "platform/ui/Button.h"

namespace {

struct ScreenSize {
  int width;
  int height;
};

std::string Name(const ::testing::TestParamInfo<ScreenSize>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// The HUD laid out on a window of each size a player may have, with a player whose name and
// amounts are as long as the bar must hold.
class HudLayoutTest : public HudWorld, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  HudLayoutTest() {
    Session& session = Session::Require();
    session.SetUserName("Wwwwwwwwwwww");
    session.SetGold(9999999);
    session.SetCoin(9999999);
    session.SetCrystal(999999);
    Protocol::LoginRes login;
    EventBus::Instance().loginSucceed.Raise(login);
    dynamic_cast<eng::NullRenderer&>(graphics.Output()).SetSize(GetParam().width, GetParam().height);
    harness.Step(2);
  }

  eng::Rect Screen() const {
    return {0.0f, 0.0f, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
  }
  // A zone of the canvas, in pixels.
  eng::Rect Zone(eng::Rect (*zone)(eng::Vector2)) const {
    const float scale = GetParam().height / ScreenZones::Height;
    const eng::Vector2 canvas{GetParam().width / scale, ScreenZones::Height};
    const eng::Rect r = zone(canvas);
    return {(r.x + canvas.x * 0.5f) * scale, (r.y + canvas.y * 0.5f) * scale, r.width * scale, r.height * scale};
  }
};

TEST_P(HudLayoutTest, TheBarsHoldTheirPiecesOnScreenWithoutCrowdingOrCuttingThem) {
  for (const eng::GameObject* bar : {&Widget<UITopBar>().GetGameObject(), &Widget<UIMainMenu>().GetGameObject()}) {
    SCOPED_TRACE(bar->Name());
    EXPECT_EQ(layout::Outside(*bar, Screen()), std::vector<std::string>{});
    EXPECT_EQ(layout::UnfitTexts(*bar), std::vector<std::string>{});
    EXPECT_EQ(layout::OverlappingChildren(*bar), std::vector<std::string>{});
  }
  EXPECT_EQ(layout::OverlappingChildren(Child(Widget<UIMainMenu>(), "Items")), std::vector<std::string>{});
  // The bars are the zones every view leaves free.
  EXPECT_TRUE(layout::Inside(layout::OnScreen(Widget<UITopBar>().GetGameObject()), Zone(&ScreenZones::TopBar)));
  EXPECT_TRUE(layout::Inside(layout::OnScreen(Widget<UIMainMenu>().GetGameObject()), Zone(&ScreenZones::BottomBar)));
  EXPECT_FALSE(layout::Overlap(Zone(&ScreenZones::Content), Zone(&ScreenZones::TopBar)));
  EXPECT_FALSE(layout::Overlap(Zone(&ScreenZones::Content), Zone(&ScreenZones::BottomBar)));
}

TEST_P(HudLayoutTest, TheOpenSideMenuShowsEveryEntryWhole) {
  UISideMenu& side = Widget<UISideMenu>();
  side.Show();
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

INSTANTIATE_TEST_SUITE_P(Windows, HudLayoutTest,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{1920, 1080}, ScreenSize{1600, 1200},
                                           ScreenSize{2560, 1080}, ScreenSize{1000, 800}),
                         Name);

}  // namespace
