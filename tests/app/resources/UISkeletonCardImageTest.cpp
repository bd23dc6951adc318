/*
 * Checks the element that shows a card's animated art, and the visibility test for rectangles.
 * Load notes the card, and a following frame asks the art loader if the element is on screen. The
 * graphic that arrives becomes a child, is placed by the card's category and plays its idle clip;
 * a change of card hands it back to the loader's pool. Since the loader serves the newest request
 * first, tests with two elements use the one loaded last to keep the other waiting.
 */
#include <gtest/gtest.h>

#include "app/resources/RectTransformExtensions.h"
#include "app/resources/ResourceWorld.h"
#include "app/resources/UISkeletonCardImage.h"
#include "platform/gfx/Camera.h"

namespace {

class UISkeletonCardImageTest : public ::testing::Test, public ResourceWorld {
 protected:
  // Archer is left without art on purpose: the test of the still picture needs such a card.
  UISkeletonCardImageTest() {
    knightRig = RegisterCardArt("Knight");
    RegisterCardArt("Meteor");
  }

  // An element of 200x260 at a point of the canvas (its centre is the screen's centre).
  UISkeletonCardImage& MakeImage(eng::Vector2 position = {}) {
    eng::RectTransform& rect = eng::UIBuilder::CreateRect("Card", canvas->GetTransform(), position, {200.0f, 260.0f});
    auto& image = rect.GetGameObject().AddComponent<UISkeletonCardImage>();
    // Heroes take the troop values and spells the spell values. The two pairs differ, so a mix-up
    // shows in the placement.
    image.troopScale = {2.0f, 2.0f, 1.0f};
    image.troopPosition = {0.0f, -10.0f, 0.0f};
    image.spellScale = {0.5f, 0.5f, 1.0f};
    image.spellPosition = {5.0f, 5.0f, 0.0f};
    return image;
  }

  static void MoveTo(UISkeletonCardImage& image, eng::Vector2 position) { image.Rect().SetAnchoredPosition(position); }

  // Shows the card and waits for its graphic, which has faded in by then.
  eng::SkeletonGraphic* LoadAndWait(UISkeletonCardImage& image, int type) {
    // One second covers the wait in the queue and the half-second fade. The result is null if no
    // graphic came, so callers assert on it first.
    image.Load(type);
    harness.StepSeconds(1.0);
    return image.Graphic();
  }

  // The canvas reaches 960 from its centre, so at 5000 the whole 200-wide element is well outside.
  static constexpr eng::Vector2 OffScreen{5000.0f, 0.0f};
  std::shared_ptr<const eng::RigData> knightRig;
};

TEST_F(UISkeletonCardImageTest, AVisibleElementGetsItsCardPlayingAndPlaced) {
  struct Case {
    int type;
    eng::Vector3 scale;
    eng::Vector3 position;
  };
  for (const Case& c :
       {Case{Knight, {2.0f, 2.0f, 1.0f}, {0.0f, -10.0f, 0.0f}}, Case{Meteor, {0.5f, 0.5f, 1.0f}, {5.0f, 5.0f, 0.0f}}}) {
    SCOPED_TRACE(c.type);
    UISkeletonCardImage& image = MakeImage();
    image.animationSpeed = 0.5f;
    image.SetColor(eng::Color(1.0f, 0.0f, 0.0f, 1.0f));
    int loaded = 0;
    // The callback can be chained on after Load because the loader is not asked until a frame
    // runs.
    image.Load(c.type).OnLoad([&loaded] { ++loaded; });
    harness.StepSeconds(0.25);
    eng::SkeletonGraphic* graphic = image.Graphic();
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(graphic->GetTransform().Parent(), &image.GetTransform());
    EXPECT_EQ(graphic->GetTransform().LocalScale(), c.scale);
    EXPECT_EQ(graphic->GetTransform().LocalPosition(), c.position);
    EXPECT_EQ(graphic->GetSkeleton()->CurrentClip(0), "stay1");
    EXPECT_FLOAT_EQ(graphic->GetSkeleton()->TimeScale(), 0.5f);
    EXPECT_FALSE(graphic->RaycastTarget());
    // The element was coloured red before the graphic existed, so a green of zero shows that the
    // tint was kept for its arrival.
    EXPECT_FLOAT_EQ(graphic->GetColor().g, 0.0f);
    // A graphic the loader had to make fades in over half a second.
    EXPECT_LT(graphic->GetColor().a, 1.0f);
    harness.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(graphic->GetColor().a, 1.0f);
  }
}

TEST_F(UISkeletonCardImageTest, AnElementWithoutACardAsksForNothing) {
  UISkeletonCardImage& image = MakeImage();
  harness.Step(3);
  EXPECT_FALSE(image.IsLoading());
  EXPECT_EQ(cardArt->PendingCount(), 0u);
  // Card 0 means no card. It takes back Knight before a frame could ask for it, so nothing is
  // queued.
  image.Load(Knight).Load(0);
  harness.Step(3);
  EXPECT_EQ(image.Graphic(), nullptr);
  EXPECT_EQ(cardArt->PendingCount(), 0u);
}

TEST_F(UISkeletonCardImageTest, AnElementThatLeavesTheScreenBeforeItsTurnIsSkipped) {
  UISkeletonCardImage& first = MakeImage({-300.0f, 0.0f});
  UISkeletonCardImage& second = MakeImage({300.0f, 0.0f});
  first.Load(Knight);
  second.Load(Meteor);
  harness.Step();  // both ask; the newest, second, goes first
  EXPECT_TRUE(first.IsLoading());
  // Moved while second's card is being served, so first's task is still in the queue and can be
  // dropped without making a graphic.
  MoveTo(first, OffScreen);
  harness.StepSeconds(0.5);
  EXPECT_FALSE(first.IsLoading());
  EXPECT_EQ(first.Graphic(), nullptr);
  EXPECT_NE(second.Graphic(), nullptr);
  EXPECT_EQ(cardArt->PendingCount(), 0u);

  // Back on screen, it asks again.
  MoveTo(first, {-300.0f, 0.0f});
  harness.StepSeconds(0.5);
  EXPECT_NE(first.Graphic(), nullptr);
}

TEST_F(UISkeletonCardImageTest, AGraphicScrolledAwayIsHiddenAndFadesBackIn) {
  UISkeletonCardImage& image = MakeImage();
  eng::SkeletonGraphic* graphic = LoadAndWait(image, Knight);
  ASSERT_NE(graphic, nullptr);

  MoveTo(image, OffScreen);
  harness.Step();
  // Scrolling away disables the graphic but keeps it with the element, so coming back needs no new
  // request.
  EXPECT_EQ(image.Graphic(), graphic);
  EXPECT_FALSE(graphic->Enabled());

  MoveTo(image, {});
  harness.Step();
  EXPECT_TRUE(graphic->Enabled());
  EXPECT_LT(graphic->GetColor().a, 1.0f);
  // This fade is far shorter than the half second of a newly made graphic: it is over within 0.1
  // s.
  harness.StepSeconds(0.1);
  EXPECT_FLOAT_EQ(graphic->GetColor().a, 1.0f);
}

TEST_F(UISkeletonCardImageTest, AnotherCardHandsTheGraphicBackAndItIsReusedWithoutFade) {
  UISkeletonCardImage& first = MakeImage();
  eng::SkeletonGraphic* graphic = LoadAndWait(first, Knight);
  ASSERT_NE(graphic, nullptr);

  first.Load(Meteor);
  // The graphic goes back inside Load, before any frame and before Meteor's own art has come.
  EXPECT_EQ(first.Graphic(), nullptr);
  EXPECT_EQ(cardArt->PooledCount(), 1u);
  EXPECT_FALSE(graphic->GetGameObject().ActiveSelf());

  UISkeletonCardImage& second = MakeImage({300.0f, 0.0f});
  int loaded = 0;
  second.Load(Knight).OnLoad([&loaded] { ++loaded; });
  // One frame is enough: the element asks, and the pool answers within that same call.
  harness.Step();
  EXPECT_EQ(second.Graphic(), graphic);
  EXPECT_EQ(loaded, 1);
  EXPECT_FALSE(second.IsLoading());
  EXPECT_FLOAT_EQ(graphic->GetColor().a, 1.0f);
  // The loader resets a pooled graphic to scale 1, so the 2 here has been set again by the new
  // element.
  EXPECT_EQ(graphic->GetTransform().LocalScale(), eng::Vector3(2.0f, 2.0f, 1.0f));
}

TEST_F(UISkeletonCardImageTest, ReenablingBeforeTheArrivalRestartsTheLoadWithoutItsCallback) {
  UISkeletonCardImage& image = MakeImage();
  int loaded = 0;
  image.Load(Knight).OnLoad([&loaded] { ++loaded; });
  harness.Step();
  ASSERT_TRUE(image.IsLoading());
  // Switching off gives up the load under way and its callback but keeps the card, so the element
  // asks again once it is active.
  image.GetGameObject().SetActive(false);
  image.GetGameObject().SetActive(true);
  EXPECT_FALSE(image.IsLoading());
  EXPECT_EQ(image.Type(), Knight);
  harness.StepSeconds(1.0);
  EXPECT_NE(image.Graphic(), nullptr);
  EXPECT_EQ(loaded, 0);
  // One child means that the abandoned request did not add a second graphic beside the new one.
  EXPECT_EQ(image.GetTransform().ChildCount(), 1u);
}

TEST_F(UISkeletonCardImageTest, AGraphicArrivingForADestroyedElementGoesBackToThePool) {
  UISkeletonCardImage& gone = MakeImage({-300.0f, 0.0f});
  UISkeletonCardImage& busy = MakeImage({300.0f, 0.0f});
  gone.Load(Knight);
  busy.Load(Meteor);
  harness.Step();  // the newest task, busy's, goes first; gone's waits for its turn
  ASSERT_TRUE(gone.IsLoading());
  eng::Object::Destroy(gone.GetGameObject());
  harness.StepSeconds(1.0);
  EXPECT_NE(busy.Graphic(), nullptr);
  // Busy still holds its Meteor, so the one pooled graphic is the Knight that arrived with no
  // element left to take it.
  EXPECT_EQ(cardArt->PooledCount(), 1u);
}

TEST_F(UISkeletonCardImageTest, TheLoadedGraphicTakesColourAlphaSpeedAndOneShots) {
  UISkeletonCardImage& image = MakeImage();
  image.animationSpeed = 1.5f;
  eng::SkeletonGraphic* graphic = LoadAndWait(image, Knight);
  ASSERT_NE(graphic, nullptr);

  image.SetColor(eng::Color(0.0f, 1.0f, 0.0f, 1.0f));
  image.SetAlpha(0.25f);
  // SetAlpha replaces the alpha of 1 that came with the colour and leaves the other channels
  // alone.
  EXPECT_EQ(graphic->GetColor(), eng::Color(0.0f, 1.0f, 0.0f, 0.25f));
  image.SetAnimationSpeed(3.0f);
  EXPECT_FLOAT_EQ(graphic->GetSkeleton()->TimeScale(), 3.0f);
  // The setter changes the running skeleton, while the element's configured speed stays as it was.
  EXPECT_FLOAT_EQ(image.animationSpeed, 1.5f);

  image.PlayOneShot("attack1");
  EXPECT_EQ(graphic->GetSkeleton()->CurrentClip(0), "attack1");
  // attack1 lasts 0.5 s, which at speed 3 takes about 0.17 s, so the idle clip is back by now. At
  // the configured 1.5 it would take 0.33 s and still be playing.
  harness.StepSeconds(0.3);
  EXPECT_EQ(graphic->GetSkeleton()->CurrentClip(0), "stay1");
  // A clip the skeleton lacks is skipped: the idle loop goes on.
  image.PlayOneShot("skill9");
  EXPECT_EQ(graphic->GetSkeleton()->CurrentClip(0), "stay1");
}

TEST(IsVisibleFromTest, ARectangleIsVisibleWhileOneCornerIsOnScreen) {
  eng::EngineHarness harness;
  eng::Canvas& canvas = eng::UIBuilder::CreateCanvas("Canvas");
  // The screen is the 1920x1080 design size; the canvas centre is its centre.
  struct Case {
    const char* name;
    eng::Vector2 position;
    bool visible;
  };
  // The rectangles reach 50 from their centre and the screen 960 by 540 from its own. At (-1000,
  // -580) the corner (-950, -530) is just inside. The borders are half open: at -1010 the right
  // edge falls on pixel 0, which counts as on screen, and at 1010 the left edge falls on pixel
  // 1920, which does not.
  const Case cases[] = {
      {"centre", {0.0f, 0.0f}, true},
      {"one corner in, bottom left", {-1000.0f, -580.0f}, true},
      {"one corner in, top right", {1000.0f, 580.0f}, true},
      {"right of the screen", {1100.0f, 0.0f}, false},
      {"left edge on x = 0 is in", {-1010.0f, 0.0f}, true},
      {"left edge on x = width is out", {1010.0f, 0.0f}, false},
      {"below the screen", {0.0f, -700.0f}, false},
  };
  for (const Case& c : cases) {
    eng::RectTransform& rect = eng::UIBuilder::CreateRect(c.name, canvas.GetTransform(), c.position, {100.0f, 100.0f});
    harness.Step();
    EXPECT_EQ(RectTransformExtensions::IsVisibleFrom(rect, nullptr), c.visible) << c.name;
  }

  eng::RectTransform& hidden = eng::UIBuilder::CreateRect("hidden", canvas.GetTransform(), {}, {100.0f, 100.0f});
  hidden.GetGameObject().SetActive(false);
  // At the centre it would be visible, so the false comes from its being inactive.
  EXPECT_FALSE(RectTransformExtensions::IsVisibleFrom(hidden, nullptr));
}

TEST(IsVisibleFromTest, ACameraTakesTheCornersToTheScreen) {
  eng::EngineHarness harness;
  eng::GameObject& world = eng::GameObject::Create("World");
  auto& rect = world.AddComponent<eng::RectTransform>();
  rect.SetSizeDelta({1.0f, 1.0f});
  eng::GameObject& eye = eng::GameObject::Create("Camera");
  auto& camera = eye.AddComponent<eng::Camera>();
  camera.SetOrthographicSize(5.0f);
  eye.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
  // Taken as they are, the corners around the world origin would lie on the screen's edge.
  EXPECT_TRUE(RectTransformExtensions::IsVisibleFrom(rect, &camera));
  world.GetTransform().SetPosition({100.0f, 0.0f, 0.0f});
  // The corners now lie around x = 100 units, out of the camera's view. Without a camera the same
  // numbers are read as pixels, and a corner such as (99.5, 0.5) is on the screen, so the next
  // check is true.
  EXPECT_FALSE(RectTransformExtensions::IsVisibleFrom(rect, &camera));
  EXPECT_TRUE(RectTransformExtensions::IsVisibleFrom(rect, nullptr));
}

}  // namespace

// The loader answers null for Archer, and the element then loads the card's still picture instead.
// This counts as loaded: the callback runs once, and the empty answer must not be taken for a card
// still to be asked for, or the element would ask again without end.
TEST_F(UISkeletonCardImageTest, ACardWithoutAnimatedArtShowsItsPictureUntilAnotherCard) {
  const auto picture = RegisterSprite(ResourceLoader::CardImagePath("Archer"));
  UISkeletonCardImage& image = MakeImage();
  image.SetColor(eng::Color(0.5f, 0.5f, 0.5f, 1.0f));
  int loaded = 0;
  image.Load(Archer).OnLoad([&loaded] { ++loaded; });
  // Long enough for two loads in a row, the art that is not there and then the picture.
  harness.StepSeconds(0.5);
  EXPECT_EQ(image.Graphic(), nullptr);
  ASSERT_NE(image.Picture(), nullptr) << "no art, no picture";
  EXPECT_EQ(image.Picture()->GetSprite(), picture);
  EXPECT_FLOAT_EQ(image.Picture()->GetColor().r, 0.5f) << "tinted like the art";
  EXPECT_EQ(loaded, 1);
  harness.Step(5);
  EXPECT_FALSE(image.IsLoading()) << "asked once, not every frame";
  EXPECT_EQ(cardArt->PendingCount(), 0u);

  EXPECT_NE(LoadAndWait(image, Knight), nullptr);
  EXPECT_EQ(image.Picture(), nullptr) << "a card with art hides the picture";
}
