#include "platform/anim/PlaceholderGallery.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace eng {
namespace {

int Brightness(Color32 c) { return c.r + c.g + c.b; }

// Renders the placeholder gallery offscreen and writes it next to the test program for a person
// to look at; the checks here only make sure each part drew.
TEST(PlaceholderGalleryTest, RendersEveryPartToAPng) {
  const Bitmap frame = PlaceholderGallery::Render(1280, 720);
  ASSERT_EQ(frame.Width(), 1280);
  frame.SavePng("placeholder_gallery.png");
  EXPECT_TRUE(std::filesystem::exists("placeholder_gallery.png"));

  const Color32 background = frame.GetPixel(5, 5);
  // World x maps to 640 + x * 1280 / 19.2 pixels, world y to 360 - y * 720 / 10.8.
  const auto at = [&](float x, float y) {
    return frame.GetPixel(static_cast<int>(640.0f + x * 1280.0f / 19.2f), static_cast<int>(360.0f - y * 720.0f / 10.8f));
  };
  int drawn = 0;
  for (int row = 0; row < 7; ++row) {
    for (int column = 0; column < 8; ++column) {
      // A character's body, a little above its feet.
      const Color32 body = at(-8.1f + 0.98f * static_cast<float>(column), 4.0f - 1.3f * static_cast<float>(row) - 0.55f + 0.45f);
      drawn += body == background ? 0 : 1;
    }
  }
  EXPECT_GE(drawn, 40) << "characters in most cells (a dead one lies low)";
  const Color32 gold = at(0.6f + 1.45f * 3.0f, 3.9f + 0.75f);  // the top of the tier 4 card
  EXPECT_GT(gold.r, gold.b + 60);
  EXPECT_NE(at(0.6f, 1.8f), background) << "an emote";
  EXPECT_GT(Brightness(at(0.4f + 1.7f, -1.9f)), Brightness(background) + 60) << "an explosion glows";
}

}  // namespace
}  // namespace eng
