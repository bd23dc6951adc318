/*
 * Loads sprites by resource name and checks which names yield a generated picture and which yield
 * none. The fixture registers a lookup from card key to card description, and Resources::Load then
 * builds the sprites that the tests ask for. A last test collects the sprite names from the
 * presentation tables and loads them all.
 */
#include "platform/gfx/placeholder/PlaceholderSprites.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/engine/Resources.h"
#include "platform/engine/testing/EngineHarness.h"

namespace eng {
namespace {

class PlaceholderSpritesTest : public ::testing::Test {
 protected:
  // The harness member is constructed before this body runs, so the engine test environment
  // already exists when the lookup is registered.
  PlaceholderSpritesTest() {
    PlaceholderSprites::Register([](std::string_view key) -> std::optional<CardArtSpec> {
      // The one card key that is unknown. Any other key gets the same tier 2 Ranger, so card names
      // from the tables load whatever they are.
      if (key == "Nope") return std::nullopt;
      return CardArtSpec{std::string(key), 2, CharacterRole::Ranger, false, 0, 3};
    });
  }
  EngineHarness harness;
};

TEST_F(PlaceholderSpritesTest, NamesOfEveryFormLoadAndOthersReadNone) {
  const char* found[] = {"Sprite/Card/Swordsman",         "Sprite/Emote/Emote_007",   "Sprite/Emote/Emote_0",
                         "Sprite/Icon/Resource/GoldLarge", "Sprite/Icon/Resource/EmoteSmall", "Sprite/Icon/Rank/1",
                         "Sprite/Icon/Tier/0",             "Sprite/Icon/Role/Warrior", "Sprite/Icon/Air",
                         "Sprite/Shop/icon_gold_large"};
  for (const char* name : found) {
    const auto sprite = Resources::Load<Sprite>(name);
    ASSERT_TRUE(sprite) << name;
    EXPECT_EQ(sprite->Name(), name);
  }
  // Covers a missing key or number, text or a negative value where a number belongs, unknown
  // names, a path that climbs out of the folder and a foreign prefix.
  const char* none[] = {"Sprite/Card/Nope",   "Sprite/Card/",          "Sprite/Emote/Emote_x", "Sprite/Emote/Emote_-1",
                        "Sprite/Emote/Emote_", "Sprite/Icon/Resource/Bogus", "Sprite/Icon/Tier/-2", "Sprite/Icon/Role/Wizard",
                        "Sprite/Icon/Nothing", "Sprite/Shop/",         "Sprite/../etc/passwd", "Elsewhere/Card/A"};
  for (const char* name : none) EXPECT_FALSE(Resources::Load<Sprite>(name)) << name;
  // Compares pointers, so the second load must return the same sprite object.
  EXPECT_EQ(Resources::Load<Sprite>("Sprite/Card/Swordsman"), Resources::Load<Sprite>("Sprite/Card/Swordsman"))
      << "drawn once, then shared";
  EXPECT_EQ(Resources::Load<Sprite>("Sprite/Card/Swordsman")->GetTexture()->Width(), PlaceholderArt::kCardWidth);
}

// Every picture the presentation tables name is there (cards through a lookup that knows them).
TEST_F(PlaceholderSpritesTest, EveryPictureTheTablesNameLoads) {
  const std::filesystem::path tables = CARDLANE_SOURCE_DIR "/data/presentation";
  if (!std::filesystem::exists(tables)) GTEST_SKIP() << "no presentation tables";
  const std::regex sprite("\"(Sprite/[^\"]+)\"");
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(tables)) {
    // The folder may hold other files; those without a .json extension are skipped.
    if (entry.path().extension() != ".json") continue;
    std::ifstream file(entry.path());
    std::stringstream text;
    text << file.rdbuf();
    // Kept in a named string because the regex matches refer into it and it must outlive the
    // iteration.
    const std::string content = text.str();
    for (std::sregex_iterator it(content.begin(), content.end(), sprite), end; it != end; ++it) names.insert((*it)[1]);
  }
  // Without this, tables that no longer match the pattern would leave the loop below with nothing
  // to check.
  EXPECT_GT(names.size(), 20u);
  for (const std::string& name : names) EXPECT_TRUE(Resources::Load<Sprite>(name)) << name;
}

}  // namespace
}  // namespace eng
