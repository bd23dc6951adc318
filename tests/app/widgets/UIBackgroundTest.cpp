/*
 * Checks a tiled, scrolling background that belongs to one view, or to none and then always shows.
 * The tests play the part of the view slider by raising two events on the shared EventBus: Begin
 * announces a change and Change reports how far the slide has come. The background hides when a
 * change begins and fades in late in a slide towards its own view. Scrolling and fading advance
 * only with harness steps.
 */
#include "WidgetFixture.h"
#include "app/widgets/UIBackground.h"
#include "foundation/events/EventBus.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Texture.h"
#include "platform/ui/RawImage.h"

namespace {

class UIBackgroundTest : public WidgetFixture {
 protected:
  // A tiled background on its own raw image, under a 300x400 frame.
  UIBackground& MakeBackground(ViewType view) {
    // The sides are chosen for a whole-number diagonal: 300² + 400² = 500². A square of that side
    // covers the frame however it is turned.
    eng::RectTransform& frame = eng::UIBuilder::CreateRect("frame", canvas.GetTransform(), {}, {300.0f, 400.0f});
    UIBackground* made = nullptr;
    Build("background", &frame.GetTransform(), [&](eng::GameObject& o) {
      o.AddComponent<eng::RectTransform>();
      o.AddComponent<eng::RawImage>().SetTexture(eng::Texture::Create(eng::Bitmap(8, 8, {40, 60, 90, 255})));
      made = &o.AddComponent<UIBackground>();
      made->view = view;
      made->repeatCount = {3.0f, 2.0f};
      made->scroll = {0.5f, -0.25f};
      made->SetParentRect(&frame);
    });
    return *made;
  }

  static void Change(ViewType prev, ViewType next, float ratio) {
    EventBus::Instance().viewChanging.Raise(ViewChangeEventData{prev, next, ratio});
  }
  static void Begin(ViewType prev, ViewType next) {
    EventBus::Instance().viewChanged.Raise(ViewChangeEventData{prev, next, 0.0f});
  }
};

TEST_F(UIBackgroundTest, ScrollsItsTilesAndCoversItsFrameAtAnyRotation) {
  UIBackground& background = MakeBackground(ViewType::None);
  eng::RawImage& image = *background.Image();
  EXPECT_TRUE(image.GetGameObject().ActiveSelf()) << "a background of no view always shows";
  harness.Step();
  EXPECT_EQ(background.GetComponent<eng::RectTransform>()->SizeDelta(), eng::Vector2(500.0f, 500.0f))
      << "the frame's diagonal";
  // With the step above this makes 64 steps, which count as one second, so the offset equals the
  // scroll speed itself.
  harness.Step(63);
  const eng::Rect uv = image.UvRect();
  EXPECT_NEAR(uv.x, 0.5f, 1e-4f) << "one second of scrolling, never wrapped";
  EXPECT_NEAR(uv.y, -0.25f, 1e-4f);
  EXPECT_EQ(uv.size(), eng::Vector2(3.0f, 2.0f));

  Begin(ViewType::Main, ViewType::Card);
  Change(ViewType::Main, ViewType::Card, 1.0f);
  EXPECT_TRUE(image.GetGameObject().ActiveSelf());
}

TEST_F(UIBackgroundTest, AViewsBackgroundFadesInNearTheEndOfTheSlideIntoItsView) {
  UIBackground& background = MakeBackground(ViewType::Main);
  eng::RawImage& image = *background.Image();
  eng::GameObject& object = image.GetGameObject();
  EXPECT_FALSE(object.ActiveSelf()) << "hidden until its view comes";

  Begin(ViewType::Card, ViewType::Main);
  Change(ViewType::Card, ViewType::Main, 0.5f);
  Change(ViewType::Card, ViewType::Main, 0.89f);
  EXPECT_FALSE(object.ActiveSelf());
  // The slide must reach 0.9 before the object is switched on, and it starts fully transparent.
  Change(ViewType::Card, ViewType::Main, 0.9f);
  ASSERT_TRUE(object.ActiveSelf());
  EXPECT_FLOAT_EQ(image.GetColor().a, 0.0f);
  harness.StepSeconds(0.1);
  Change(ViewType::Card, ViewType::Main, 1.02f);  // a later ratio does not restart the fade
  const float halfWay = image.GetColor().a;
  EXPECT_GT(halfWay, 0.0f);
  EXPECT_LT(halfWay, 1.0f);
  // The fade has now had 0.25 seconds in all, counted from the 0.9 ratio and not from the later
  // one.
  harness.StepSeconds(0.15);
  EXPECT_FLOAT_EQ(image.GetColor().a, 1.0f);

  Begin(ViewType::Main, ViewType::Card);
  EXPECT_FALSE(object.ActiveSelf()) << "gone as soon as the change begins";
  // 0.95 and 1.0 are past the point where a fade would start, but the slide leads to another view,
  // so they must not wake this background.
  for (float ratio : {0.3f, 0.95f, 1.0f}) Change(ViewType::Main, ViewType::Card, ratio);
  EXPECT_FALSE(object.ActiveSelf()) << "and stays gone in another view";

  // The first change after start-up has no slide: one ratio of 1.
  Begin(ViewType::Card, ViewType::Main);
  Change(ViewType::Card, ViewType::Main, 1.0f);
  EXPECT_TRUE(object.ActiveSelf());
}

TEST_F(UIBackgroundTest, StopsListeningWhenDestroyed) {
  EventBus& bus = EventBus::Instance();
  // The bus is shared by the whole process, so listeners are compared with a starting count and
  // not with zero.
  const std::size_t before = bus.viewChanging.ListenerCount() + bus.viewChanged.ListenerCount();
  UIBackground& background = MakeBackground(ViewType::Shop);
  EXPECT_EQ(bus.viewChanging.ListenerCount() + bus.viewChanged.ListenerCount(), before + 2);
  eng::Object::Destroy(background.GetGameObject());
  harness.Step();
  EXPECT_EQ(bus.viewChanging.ListenerCount() + bus.viewChanged.ListenerCount(), before);
  // A listener left behind would run here on a destroyed background.
  Change(ViewType::Main, ViewType::Shop, 1.0f);
}

}  // namespace
