/*
 * Renders small scenes into an offscreen frame and reads single pixels back to check camera
 * mapping, draw order, sprite drawing and the vignette. The fixture prepares sorting layers and a
 * camera, Add places one-unit squares, and Pixel renders again before each read, so a scene change
 * shows in the next check. The 5-unit view height over 100 pixels makes one unit 20 pixels, with
 * the point the camera looks at in pixel (100, 50). The expected coordinates below follow from
 * that scale.
 */
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/testing/EngineHarness.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/OffscreenRenderer.h"
#include "platform/gfx/SortingGroup.h"
#include "platform/gfx/SortingLayers.h"
#include "platform/gfx/SpriteRenderer.h"

namespace eng {
namespace {

// Matches the camera's clear colour from SetUp, so it marks a pixel that no sprite covers.
constexpr Color32 kBackground{0, 0, 0, 255};

// Ten texels at a ppu of 10 make a sprite one unit wide, or 20 pixels on screen. Point filtering
// keeps the colour unblended, so pixels can be compared exactly.
std::shared_ptr<Sprite> Solid(Color32 color, float ppu = 10.0f, Vector2 pivot = {0.5f, 0.5f}) {
  return Sprite::Create("solid", Texture::Create(Bitmap(10, 10, color), FilterMode::Point),
                        Sprite::Options{pivot, ppu, {}});
}

// A 200x100 offscreen frame; the camera shows 10 x 5 world units centred on the origin.
class WorldRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Layers are listed back to front: a sprite in Character covers one in Background whatever
    // their orders are.
    SortingLayers::Set({"Background", "Default", "Character"});
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    camera = &cam.AddComponent<Camera>();
    // The size is half the view height, so 2.5 shows 5 units, and the 2:1 frame makes that 10
    // units wide.
    camera->SetOrthographicSize(2.5f);
    camera->SetBackgroundColor(Color::black);
    // The camera stands at z -10 looking towards +z, so sprites at z 0 are in front of it and a
    // smaller z is nearer.
    cam.GetTransform().SetPosition(Vector3(0, 0, -10));
  }
  // The layer list is static and outlives the fixture, so it is emptied to keep it from leaking
  // into other tests.
  void TearDown() override { SortingLayers::Set({}); }

  // The defaults put a sprite at order 0 in the Default layer, so a test states just what it sorts
  // by. Names may repeat, as in the sorting cases.
  SpriteRenderer& Add(const char* name, Color32 color, Vector3 at, const char* layer = "Default", int order = 0) {
    GameObject& go = GameObject::Create(name);
    go.GetTransform().SetPosition(at);
    auto& sr = go.AddComponent<SpriteRenderer>();
    sr.SetSprite(Solid(color));
    sr.SetSortingLayerName(layer);
    sr.SetSortingOrder(order);
    return sr;
  }
  // Renders on each call, so two reads in a row see any change made between them.
  Color32 Pixel(int x, int y) {
    graphics.Render();
    return graphics.Output().ReadPixels().GetPixel(x, y);
  }

  // Declared before graphics, so it is built first and destroyed last.
  EngineHarness harness;
  Graphics graphics{std::make_unique<OffscreenRenderer>(200, 100)};
  // Points at a component that belongs to its game object; SetUp fills it before a test body runs.
  Camera* camera = nullptr;
};

TEST_F(WorldRenderTest, SpritesLandWhereTheCameraLooks) {
  // The square covers rows 40 to 60, so row 40 is just inside and row 35 is outside.
  Add("red", Color32(255, 0, 0, 255), Vector3(0, 0, 0));
  EXPECT_EQ(Pixel(100, 50), Color32(255, 0, 0, 255));
  EXPECT_EQ(Pixel(100, 40), Color32(255, 0, 0, 255)) << "1 unit tall = 20 pixels";
  EXPECT_EQ(Pixel(100, 35), kBackground);
  EXPECT_EQ(Pixel(5, 5), kBackground);

  // Moving the camera 2 units right shifts the sprite 40 pixels left, from column 100 to 60. The
  // shake of -2 then cancels that and brings it back to the centre.
  camera->GetTransform().SetPosition(Vector3(2, 0, -10));
  EXPECT_EQ(Pixel(100, 50), kBackground);
  EXPECT_EQ(Pixel(60, 50), Color32(255, 0, 0, 255));
  camera->SetShakeOffset(Vector3(-2, 0, 0));
  EXPECT_EQ(Pixel(100, 50), Color32(255, 0, 0, 255)) << "shake offsets the view, not the transform";
}

TEST_F(WorldRenderTest, ConvertsBetweenWorldAndScreen) {
  camera->GetTransform().SetPosition(Vector3(1, 1, -10));
  camera->GetTransform().SetRotation(Quaternion::Euler(0, 0, 90));
  const Vector3 world(2, 3, 0);
  const Vector3 screen = camera->WorldToScreenPoint(world);
  const Vector3 back = camera->ScreenToWorldPoint(screen);
  EXPECT_NEAR(back.x, 2, 1e-4);
  EXPECT_NEAR(back.y, 3, 1e-4);
  // Turned a quarter counter-clockwise: world +x points down the screen.
  const Vector3 right = camera->WorldToScreenPoint(Vector3(2, 1, 0));
  // The point is one unit to the +x side of the camera at (1, 1), which the turn places 20 pixels
  // below the centre. Since 50 - 20 = 30, screen y grows upwards here.
  EXPECT_NEAR(right.x, 100, 1e-3);
  EXPECT_NEAR(right.y, 30, 1e-3);
}

TEST_F(WorldRenderTest, SortsByLayerThenOrderThenDepth) {
  struct Case {
    const char* name;
    const char* layerA;
    int orderA;
    float zA;
    const char* layerB;
    int orderB;
    float zB;
    Color32 top;
  };
  const Color32 a(255, 0, 0, 255), b(0, 0, 255, 255);
  // Both sprites sit on the same spot, so the centre pixel shows the one drawn last. In the first
  // case order 5 does not help b, because the layer is compared before the order.
  const Case cases[] = {
      {"later layer on top", "Character", 0, 0, "Background", 5, 0, a},
      {"higher order on top", "Default", 2, 0, "Default", 1, 0, a},
      {"nearer z on top", "Default", 0, 1, "Default", 0, -1, b},
      {"unknown layer is Default", "Nope", 1, 0, "Default", 0, 0, a},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& ra = Add("a", a, Vector3(0, 0, c.zA), c.layerA, c.orderA);
    auto& rb = Add("b", b, Vector3(0, 0, c.zB), c.layerB, c.orderB);
    EXPECT_EQ(Pixel(100, 50), c.top);
    // Hidden so that this pair cannot cover the sprites of the next case.
    ra.GetGameObject().SetActive(false);
    rb.GetGameObject().SetActive(false);
  }
}

TEST_F(WorldRenderTest, ASortingGroupSortsItsSubtreeAsOne) {
  // The group is behind; its child's high order does not lift it over the other sprite.
  GameObject& group = GameObject::Create("group");
  auto& g = group.AddComponent<SortingGroup>();
  g.SetSortingOrder(0);
  auto& inside = Add("inside", Color32(255, 0, 0, 255), Vector3(0, 0, 0), "Default", 100);
  // Once parented, the sprite's order of 100 counts inside the group alone, and against the
  // outside sprite the group's own order is used: 0 loses to 1, then 2 wins.
  inside.GetTransform().SetParent(&group.GetTransform());
  Add("outside", Color32(0, 255, 0, 255), Vector3(0, 0, 0), "Default", 1);
  EXPECT_EQ(Pixel(100, 50), Color32(0, 255, 0, 255));
  g.SetSortingOrder(2);
  EXPECT_EQ(Pixel(100, 50), Color32(255, 0, 0, 255));
}

TEST_F(WorldRenderTest, TintFlipAndAdditiveFlash) {
  // Left half red, right half green: a flip shows green on the left.
  Bitmap halves(10, 10, Color32(255, 0, 0, 255));
  for (int y = 0; y < 10; ++y)
    for (int x = 5; x < 10; ++x) halves.SetPixel(x, y, Color32(0, 255, 0, 255));
  GameObject& go = GameObject::Create("flip");
  auto& sr = go.AddComponent<SpriteRenderer>();
  sr.SetSprite(Sprite::Create("halves", Texture::Create(std::move(halves), FilterMode::Point), Sprite::Options{{0.5f, 0.5f}, 10.0f, {}}));
  // Column 95 is 5 pixels left of the centre, inside the left half that spans 90 to 100.
  EXPECT_EQ(Pixel(95, 50), Color32(255, 0, 0, 255));
  sr.SetFlipX(true);
  EXPECT_EQ(Pixel(95, 50), Color32(0, 255, 0, 255));
  // The tint multiplies: 255 * 0.5 = 127.5, rounded to 128. The additive colour is added after it
  // and clamped, so every channel reaches 255.
  sr.SetColor(Color(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(Pixel(95, 50), Color32(0, 128, 0, 255));
  sr.SetAdditiveColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(Pixel(95, 50), Color32(255, 255, 255, 255)) << "the white flash";
}

TEST_F(WorldRenderTest, SlicedSpritesKeepTheirBorders) {
  // 10x10: a 2-pixel red frame around green.
  Bitmap framed(10, 10, Color32(255, 0, 0, 255));
  for (int y = 2; y < 8; ++y)
    for (int x = 2; x < 8; ++x) framed.SetPixel(x, y, Color32(0, 255, 0, 255));
  GameObject& go = GameObject::Create("panel");
  auto& sr = go.AddComponent<SpriteRenderer>();
  sr.SetSprite(Sprite::Create("framed", Texture::Create(std::move(framed), FilterMode::Point),
                              Sprite::Options{{0.5f, 0.5f}, 10.0f, SpriteBorder{2, 2, 2, 2}}));
  sr.SetDrawMode(SpriteDrawMode::Sliced);
  sr.SetSize(Vector2(6, 4));  // 120 x 80 pixels at 40..160, 10..90
  // The border covers columns 40 to 44, so 42 is red and 46 is already green. Stretching the whole
  // picture instead would widen it to 120 * 2 / 10 = 24 pixels and turn 46 red.
  EXPECT_EQ(Pixel(42, 50), Color32(255, 0, 0, 255)) << "border stays 0.2 units = 4 pixels";
  EXPECT_EQ(Pixel(46, 50), Color32(0, 255, 0, 255));
  EXPECT_EQ(Pixel(100, 12), Color32(255, 0, 0, 255));
  EXPECT_EQ(Pixel(100, 50), Color32(0, 255, 0, 255));
}

TEST_F(WorldRenderTest, VignetteDarkensTheCornersOnly) {
  // Scaled to 20 x 10 units, the square covers the 10 x 5 view with room to spare, so any dark
  // pixel comes from the vignette.
  Add("white", Color32(255, 255, 255, 255), Vector3(0, 0, 0)).GetTransform().SetLocalScale(Vector3(20, 10, 1));
  auto profile = std::make_shared<VolumeProfile>();
  profile->AddVignette().intensity = 1.0f;
  graphics.SetVolumeProfile(profile);
  EXPECT_EQ(Pixel(100, 50), Color32(255, 255, 255, 255));
  EXPECT_LT(Pixel(1, 1).r, 60);
  // The profile is shared with graphics, so changing it in place takes effect on the next render
  // without setting it again.
  profile->GetVignette()->intensity = 0.0f;
  EXPECT_EQ(Pixel(1, 1), Color32(255, 255, 255, 255));
}

TEST_F(WorldRenderTest, RendersThroughTheEngineFrame) {
  Add("red", Color32(255, 0, 0, 255), Vector3(0, 0, 0));
  // Nothing here calls Render: the engine step itself has to make graphics draw the frame.
  harness.Step();
  EXPECT_EQ(graphics.Output().ReadPixels().GetPixel(100, 50), Color32(255, 0, 0, 255));
}

}  // namespace
}  // namespace eng
