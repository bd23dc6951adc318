/*
 * Draws shapes into small bitmaps and checks single pixels for coverage, blending, gradient ends
 * and clipping. Painter writes straight into the bitmap it was given, so results are read from
 * that bitmap right after the call.
 */
#include "platform/gfx/placeholder/Painter.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(PainterTest, ShapesCoverInsideSmoothTheEdgeAndLeaveOutsideAlone) {
  Bitmap bitmap(40, 40);
  // The right edge is at 20 + 9.6 = 29.6: pixel 28 is fully inside, pixel 29 is partly covered and
  // pixel 30 is untouched.
  Painter(bitmap).Circle({20.0f, 20.0f}, 9.6f, Color::red);
  EXPECT_EQ(bitmap.GetPixel(20, 20), Color32(255, 0, 0, 255));
  EXPECT_EQ(bitmap.GetPixel(28, 20).a, 255);
  // The pixel the edge runs through is part covered.
  const std::uint8_t edge = bitmap.GetPixel(29, 20).a;
  EXPECT_GT(edge, 0);
  EXPECT_LT(edge, 255);
  EXPECT_EQ(bitmap.GetPixel(30, 20).a, 0);
  EXPECT_EQ(bitmap.GetPixel(2, 2).a, 0);
}

TEST(PainterTest, CompositesOverWhatIsThere) {
  Bitmap bitmap(4, 4, {0, 0, 255, 255});
  Painter(bitmap).RoundRect(0, 0, 4, 4, 0, Color(1, 0, 0, 0.5f));
  const Color32 mixed = bitmap.GetPixel(1, 1);
  // Half red over opaque blue gives 127.5 in both channels, so one step of rounding is allowed.
  // The opaque ground keeps alpha at 255.
  EXPECT_NEAR(mixed.r, 128, 1);
  EXPECT_NEAR(mixed.b, 127, 1);
  EXPECT_EQ(mixed.a, 255);
}

TEST(PainterTest, GradientsRunBetweenTheirEnds) {
  const Paint vertical = Paint::Vertical(Color::white, Color::black, 0.0f, 10.0f);
  EXPECT_EQ(vertical.At(3, 0), Color::white);
  EXPECT_EQ(vertical.At(3, 10), Color::black);
  EXPECT_EQ(vertical.At(3, 20), Color::black) << "clamped past the end";
  // Pixel (5, 9) is exactly the radius of 4 from the centre, so it takes the end colour.
  const Paint radial = Paint::Radial(Color::white, Color::clear, {5, 5}, 4.0f);
  EXPECT_EQ(radial.At(5, 5), Color::white);
  EXPECT_EQ(radial.At(5, 9), Color::clear);
}

TEST(PainterTest, ShapesAndStampsReachingOutsideAreCut) {
  Bitmap bitmap(8, 8);
  Painter painter(bitmap);
  painter.Circle({-100.0f, 4.0f}, 200.0f, Color::green);
  painter.Capsule({-5, -5}, {20, 20}, 3.0f, Color::blue);
  painter.Polygon(std::initializer_list<Vector2>{{-10, -10}, {30, 0}, {0, 30}}, Color::white);
  // Scaled to 10 x 10 at (6, -2), the stamp covers pixel (7, 0) over the white polygon. The empty
  // stamp after it must change nothing.
  Painter::Stamp(bitmap, Bitmap(4, 4, {255, 0, 0, 255}), 6.0f, -2.0f, 10.0f, 10.0f);
  Painter::Stamp(bitmap, Bitmap(), 0, 0);
  EXPECT_EQ(bitmap.GetPixel(7, 0), Color32(255, 0, 0, 255));
}

}  // namespace
}  // namespace eng
