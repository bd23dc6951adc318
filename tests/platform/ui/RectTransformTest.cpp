/*
 * Checks the arithmetic that turns anchors, pivot, position and size into corners, and the link
 * between anchored and local positions. The placement test runs once for each of three screen
 * shapes and derives its expected values from the canvas width. The other tests use the default
 * screen and change one side of a relation to see the other follow. No frame is stepped: where an
 * update is needed, the test asks for it directly.
 */
#include "UIFixture.h"

namespace eng {
namespace {

struct ScreenCase {
  int width;
  int height;
};

class RectTransformTest : public UIFixture, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  // GoogleTest sets the parameter before it constructs the fixture, so the screen size can be read
  // here.
  RectTransformTest() : UIFixture(GetParam().width, GetParam().height) {}
};

// Corners in screen pixels of a child placed by anchors and pivot on a full-screen canvas.
TEST_P(RectTransformTest, PlacesByAnchorsPivotsAndSize) {
  const ScreenCase screen = GetParam();
  Canvas& canvas = UIBuilder::CreateCanvas("canvas");
  canvas.UpdateRootTransform();
  // The canvas is always 1080 units high and its width follows the screen's shape; a 1440x1080
  // screen gives 1440.
  const float w = 1080.0f * screen.width / screen.height;  // canvas units across
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f) << "matched on height";
  EXPECT_NEAR(canvas.Rect().Size().x, w, 0.01f);

  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Vector2 bottomLeft, topRight;  // expected, in canvas units from the bottom left
  };
  // Size is added to the span between the anchors. For the inset case (-40, -20) leaves w - 40 by
  // 1060, centred, so the edges sit 20 in from the sides and 10 from top and bottom. With equal
  // anchors the span is zero and size is the full size: a top-left pivot at (10, -20) puts the top
  // at 1060 and the bottom at 1010.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {w / 2 - 50, 515}, {w / 2 + 50, 565}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {10, 1010}, {110, 1060}},
      {"bottom-right pivot", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {200, 100}, {w - 200, 0}, {w, 100}},
      {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10}, {w - 20, 1070}},
      {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {0, 960}, {w, 1080}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& r = UIBuilder::CreateRect(c.name, canvas.GetTransform());
    r.Set(c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    const auto corners = r.GetWorldCorners();
    EXPECT_NEAR(corners[0].x, c.bottomLeft.x, 0.05f);
    EXPECT_NEAR(corners[0].y, c.bottomLeft.y, 0.05f);
    EXPECT_NEAR(corners[2].x, c.topRight.x, 0.05f);
    EXPECT_NEAR(corners[2].y, c.topRight.y, 0.05f);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, RectTransformTest,
                         ::testing::Values(ScreenCase{1920, 1080}, ScreenCase{2340, 1080}, ScreenCase{1440, 1080}),
                         [](const auto& info) {
                           // Names each instance after its screen, such as 1920x1080. GoogleTest
                           // needs these names to be unique.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// A suite without a parameter, on the default screen.
class RectTransformSyncTest : public UIFixture {};

TEST_F(RectTransformSyncTest, LocalPositionAndAnchoredPositionStayInStep) {
  Canvas& canvas = UIBuilder::CreateCanvas("canvas");
  RectTransform& r = UIBuilder::CreateRect("r", canvas.GetTransform());
  r.Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50});
  // Anchored at the bottom-left corner of a 1920x1080 rectangle centred on its pivot.
  EXPECT_NEAR(r.GetTransform().LocalPosition().x, -860, 0.01f);
  r.GetTransform().SetLocalPosition(Vector3(0, -1080, 0));  // what a view slide does
  // The anchor lies at (-960, -540) from the parent's centre, so a local (0, -1080) becomes 0 +
  // 960 and -1080 + 540.
  EXPECT_NEAR(r.AnchoredPosition().x, 960, 0.01f);
  EXPECT_NEAR(r.AnchoredPosition().y, -540, 0.01f);
  // The parent grows: the anchored position holds, the local position follows.
  canvas.Rect().SetSizeDelta(Vector2(2000, 1080));
  // Recomputes the local position from the anchored one. The wider parent's left edge is at -1000,
  // so x becomes -1000 + 960 = -40.
  r.ApplyLayout();
  EXPECT_NEAR(r.AnchoredPosition().x, 960, 0.01f);
  EXPECT_NEAR(r.GetTransform().LocalPosition().x, -40, 0.01f);
}

TEST_F(RectTransformSyncTest, InsetFromParentEdges) {
  Canvas& canvas = UIBuilder::CreateCanvas("canvas");
  RectTransform& r = UIBuilder::CreateRect("r", canvas.GetTransform());
  // Each call settles one axis: this one x and width, the next y and height. The second must leave
  // the first's result alone.
  r.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 30, 200);
  r.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 40, 100);
  const auto c = r.GetWorldCorners();
  // The top-left corner is 30 from the left and 1080 - 40 = 1040 up; the bottom-right one is 200
  // further right and 100 lower.
  EXPECT_NEAR(c[1].x, 30, 0.01f);
  EXPECT_NEAR(c[1].y, 1040, 0.01f);
  EXPECT_NEAR(c[3].x, 230, 0.01f);
  EXPECT_NEAR(c[3].y, 940, 0.01f);
}

}  // namespace
}  // namespace eng
