/*
 * Checks drawing by reading pixels back from an offscreen target, along with bitmap file errors
 * and the renderer that draws nothing. Each drawing test begins a frame on black, draws rectangles
 * or quads with a texture, tint, blend mode or clip, and compares chosen pixels. Sample points
 * mostly lie well inside a shape, so they don't depend on how its edges are rounded. Textures are
 * uploaded when drawn, and uploads of destroyed ones are released at the end of the frame.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "platform/gfx/NullRenderer.h"
#include "platform/gfx/OffscreenRenderer.h"

namespace eng {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

// A 2x2 texture: red, green on top; blue, white below.
std::shared_ptr<Texture> Quadrants() {
  Bitmap image(2, 2);
  image.SetPixel(0, 0, kRed);
  image.SetPixel(1, 0, kGreen);
  image.SetPixel(0, 1, kBlue);
  image.SetPixel(1, 1, Color32(255, 255, 255, 255));
  // Point filtering gives the exact colour of one texel, so the tests can compare for equality;
  // smoothing would mix neighbours.
  return Texture::Create(std::move(image), FilterMode::Point);
}

class OffscreenTest : public ::testing::Test {
 protected:
  OffscreenRenderer renderer{64, 48};
  // Reads the whole frame back for a single pixel, which is fine for a few checks. A loop over
  // many pixels should read once and keep the bitmap.
  Color32 At(int x, int y) { return renderer.ReadPixels().GetPixel(x, y); }
};

TEST_F(OffscreenTest, ClearsAndFillsUntexturedRectangles) {
  renderer.BeginFrame(Color::black);
  renderer.DrawRect(nullptr, 10, 10, 20, 10, kRed);
  // Alpha 128 is about half: red falls to 255 * 127 / 255 = 127 and blue rises to 128. The checks
  // allow 2 either way for rounding.
  renderer.DrawRect(nullptr, 10, 10, 20, 10, Color32(0, 0, 255, 128));
  EXPECT_EQ(At(0, 0), kBlack);
  const Color32 mixed = At(15, 15);
  EXPECT_NEAR(mixed.r, 127, 2);
  EXPECT_NEAR(mixed.b, 128, 2);
  // A rectangle 20 wide from x = 10 covers columns 10 to 29.
  EXPECT_EQ(At(30, 15), kBlack) << "right edge is exclusive";
}

TEST_F(OffscreenTest, TexturedQuadsFollowUvsFlipsAndTints) {
  const auto tex = Quadrants();
  struct Case {
    const char* name;
    std::array<Vertex, 4> corners;
    Color32 topLeft;
    Color32 bottomRight;
  };
  const Color32 w{255, 255, 255, 255};
  const Color32 white{255, 255, 255, 255};
  // Each corner is x, y, u, v and colour. The quad is 40 pixels wide, so each texel covers 20
  // pixels, and (5, 5) and (35, 35) fall in opposite quadrants. In "mirrored x", u = 0 sits at x =
  // 40, so the left side shows the right column of the texture: green at the top left, with blue
  // at the bottom right.
  const Case cases[] = {
      {"plain", {{{0, 0, 0, 0, w}, {40, 0, 1, 0, w}, {40, 40, 1, 1, w}, {0, 40, 0, 1, w}}}, kRed, white},
      {"mirrored x", {{{40, 0, 0, 0, w}, {0, 0, 1, 0, w}, {0, 40, 1, 1, w}, {40, 40, 0, 1, w}}}, kGreen, kBlue},
      {"mirrored y", {{{0, 40, 0, 0, w}, {40, 40, 1, 0, w}, {40, 0, 1, 1, w}, {0, 0, 0, 1, w}}}, kBlue, kGreen},
      {"tinted", {{{0, 0, 0, 0, kRed}, {40, 0, 1, 0, kRed}, {40, 40, 1, 1, kRed}, {0, 40, 0, 1, kRed}}}, kRed,
       kRed},
      {"rotated half turn",
       {{{40, 40, 0, 0, w}, {0, 40, 1, 0, w}, {0, 0, 1, 1, w}, {40, 0, 0, 1, w}}},
       white,
       kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    renderer.BeginFrame(Color::black);
    renderer.DrawQuad(tex.get(), c.corners, BlendMode::Alpha);
    EXPECT_EQ(At(5, 5), c.topLeft);
    EXPECT_EQ(At(35, 35), c.bottomRight);
  }
}

TEST_F(OffscreenTest, QuadsSharingAnEdgeAtAFractionOfAPixelLeaveNoGap) {
  const auto tex = Texture::Create(Bitmap(4, 4, kRed));
  // The same tiles are drawn with and without a texture, so both cases must close their seams.
  const std::array<const Texture*, 2> textures{nullptr, tex.get()};
  for (const Texture* texture : textures) {
    SCOPED_TRACE(texture ? "textured" : "untextured");
    renderer.BeginFrame(Color::black);
    // A row of tiles 1.6 pixels wide from x = 0.5, as a repeated texture is cut.
    for (int i = 0; i < 30; ++i) {
      // The right edge of one tile and the left edge of the next are computed separately and may
      // differ by a rounding error. Pixel 2 is shared by the first two tiles, which meet at x =
      // 2.1; partial cover blended over black would show there as a darker red.
      const float x0 = 0.5f + 1.6f * static_cast<float>(i);
      const float x1 = x0 + 1.6f;
      const std::array<Vertex, 4> tile{{{x0, 10.3f, 0, 0, kRed}, {x1, 10.3f, 1, 0, kRed}, {x1, 20.7f, 1, 1, kRed},
                                        {x0, 20.7f, 0, 1, kRed}}};
      renderer.DrawQuad(texture, tile, BlendMode::Alpha);
    }
    const Bitmap frame = renderer.ReadPixels();
    // The tiles reach from 0.5 to 48.5, so columns 1 to 47 are fully covered, and row 15 lies
    // between 10.3 and 20.7.
    for (int x = 1; x < 48; ++x) EXPECT_EQ(frame.GetPixel(x, 15), kRed) << "at x = " << x;
  }
}

TEST_F(OffscreenTest, RotatedQuadsGoThroughGeometry) {
  renderer.BeginFrame(Color::black);
  // A diamond around (32, 24).
  const std::array<Vertex, 4> diamond{{{32, 4, 0, 0, kGreen}, {52, 24, 1, 0, kGreen}, {32, 44, 1, 1, kGreen},
                                       {12, 24, 0, 1, kGreen}}};
  renderer.DrawQuad(nullptr, diamond, BlendMode::Alpha);
  EXPECT_EQ(At(32, 24), kGreen);
  // This point is inside the diamond's bounding box, from (12, 4) to (52, 44), so filling that box
  // instead of the shape would turn it green.
  EXPECT_EQ(At(14, 6), kBlack) << "outside the diamond";
}

TEST_F(OffscreenTest, AdditiveSilhouetteTintsWithoutDarkening) {
  Bitmap half(4, 4, Color32(100, 50, 0, 255));
  const auto tex = Texture::Create(std::move(half));
  renderer.BeginFrame(Color::black);
  renderer.DrawRect(tex.get(), 0, 0, 16, 16, Color32(255, 255, 255, 255));
  // The silhouette counts as white, so the tint is added in full: (100, 50, 0) + 100 each = (200,
  // 150, 100). Using the texture's own colours would add just 100 * 100 / 255 = 39 to red.
  renderer.DrawRect(tex->Silhouette().get(), 0, 0, 16, 16, Color32(100, 100, 100, 255), BlendMode::Additive);
  EXPECT_EQ(At(8, 8), Color32(200, 150, 100, 255));
}

TEST_F(OffscreenTest, ClipCutsDrawingAndAnEmptyClipDrawsNothing) {
  renderer.BeginFrame(Color::black);
  renderer.SetClip(PixelRect{0, 0, 10, 10});
  renderer.DrawRect(nullptr, 0, 0, 64, 48, kRed);
  // A width of 0 must mean that nothing is drawn, not that there is no clip. Otherwise the blue
  // rectangle would cover the checked pixels.
  renderer.SetClip(PixelRect{20, 20, 0, 5});
  renderer.DrawRect(nullptr, 0, 0, 64, 48, kBlue);
  renderer.SetClip(std::nullopt);
  EXPECT_EQ(At(5, 5), kRed);
  EXPECT_EQ(At(15, 15), kBlack);
  EXPECT_EQ(At(20, 20), kBlack);
}

TEST_F(OffscreenTest, ReleasesUploadsOfTexturesThatAreGone) {
  const auto kept = Quadrants();
  renderer.BeginFrame(Color::black);
  for (int i = 0; i < 100; ++i) {
    // Destroyed at the end of each pass, so a later texture may get the same address. The count of
    // 101 shows that each still has its own upload, and that none is released before the frame
    // ends.
    const auto temporary = Quadrants();
    renderer.DrawRect(temporary.get(), 0, 0, 4, 4, Color32(255, 255, 255, 255));
  }
  renderer.DrawRect(kept.get(), 0, 0, 4, 4, Color32(255, 255, 255, 255));
  EXPECT_EQ(renderer.UploadCount(), 101u);
  renderer.EndFrame();
  EXPECT_EQ(renderer.UploadCount(), 1u);
}

TEST_F(OffscreenTest, ScreenshotRoundTripsThroughPng) {
  renderer.BeginFrame(Color::black);
  renderer.DrawRect(nullptr, 0, 0, 32, 48, kGreen);
  // Goes through a real file in the test's temporary directory, which is removed at the end.
  const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "renderer_shot.png";
  renderer.SaveScreenshot(path.string());
  const Bitmap back = Bitmap::Load(path.string());
  EXPECT_EQ(back.Width(), 64);
  EXPECT_EQ(back.GetPixel(10, 10), kGreen);
  EXPECT_EQ(back.GetPixel(40, 10), kBlack);
  std::filesystem::remove(path);
}

TEST(BitmapTest, BadFilesAndPathsGiveClearErrors) {
  EXPECT_THROW(Bitmap::Load("/nonexistent/file.png"), std::runtime_error);
  // Five bytes that are no image, so decoding must throw instead of returning an empty bitmap.
  const std::uint8_t garbage[] = {1, 2, 3, 4, 5};
  EXPECT_THROW(Bitmap::Decode(garbage), std::runtime_error);
  EXPECT_THROW(Bitmap(2, 2).SavePng("/nonexistent/dir/x.png"), std::runtime_error);
  // Valid columns are 0 and 1, so x = 2 is the first one out of range.
  EXPECT_THROW(Bitmap(2, 2).GetPixel(2, 0), std::out_of_range);
}

TEST(NullRendererTest, CountsDrawsAndGivesBlankPixels) {
  NullRenderer renderer(8, 8);
  renderer.BeginFrame(Color::black);
  renderer.DrawRect(nullptr, 0, 0, 4, 4, kRed);
  EXPECT_EQ(renderer.DrawCalls(), 1u);
  // The pixel lies inside the drawn rectangle, yet it keeps the default colour: draw calls are
  // counted but leave no mark.
  EXPECT_EQ(renderer.ReadPixels().GetPixel(1, 1), Color32());
}

}  // namespace
}  // namespace eng
