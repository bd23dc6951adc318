#include "platform/gfx/placeholder/PlaceholderArt.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace eng {
namespace {

// Counts a pixel with any alpha above 0, so faint edge pixels are included.
int Opaque(const Bitmap& bitmap) {
  int count = 0;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      count += bitmap.GetPixel(x, y).a > 0 ? 1 : 0;
    }
  }
  return count;
}

// Two or more words give the first letters of the first two, and a single word gives its own first
// two. An underscore, a dash or a capital starts a new word, so iceMage gives IM, and empty words
// are skipped, so __orc__ gives OR.
TEST(PlaceholderArtTest, MonogramFromTheKey) {
  const std::pair<const char*, const char*> cases[] = {
      {"fire_knight", "FK"}, {"archer", "AR"}, {"iceMage", "IM"}, {"dark-elf-queen", "DE"},
      {"x", "X"},           {"", ""},         {"__orc__", "OR"}, {"hero_7", "H7"}};
  for (const auto& [key, monogram] : cases) {
    EXPECT_EQ(PlaceholderArt::Monogram(key), monogram) << key;
  }
}

TEST(PlaceholderArtTest, CardsAreStableAndTellTiersRolesAndSpellsApart) {
  const CardArtSpec base{"fire_knight", 1, CharacterRole::Warrior, false, 0, 3};
  const Bitmap card = PlaceholderArt::Card(base);
  EXPECT_EQ(card.Width(), PlaceholderArt::kCardWidth);
  EXPECT_EQ(card.Height(), PlaceholderArt::kCardHeight);
  EXPECT_EQ(card, PlaceholderArt::Card(base)) << "the same card twice gives the same pixels";

  std::set<std::vector<std::uint8_t>> seen;
  const auto add = [&](const CardArtSpec& spec) {
    const Bitmap b = PlaceholderArt::Card(spec);
    // Copies the bytes, because the bitmap is gone when the lambda returns. The size is pitch
    // times height, which spans whole rows as they are stored.
    seen.emplace(b.Data(), b.Data() + b.Pitch() * b.Height());
  };
  for (int tier = 1; tier <= 4; ++tier) {
    add({"fire_knight", tier, CharacterRole::Warrior, false, 0, 3});
  }
  // The Warrior card of tier 1 is already in the set, so the total below holds only if Warrior is
  // not one of the values 1 to 5.
  for (int role = 1; role <= 5; ++role) {
    add({"fire_knight", 1, static_cast<CharacterRole>(role), false, 0, 3});
  }
  for (int action = 1; action <= 4; ++action) {
    add({"spell", 1, CharacterRole::Warrior, false, action, 3});
  }
  add({"fire_knight", 1, CharacterRole::Warrior, true, 0, 3});  // wings
  add({"fire_knight", 1, CharacterRole::Warrior, false, 0, 7});  // cost
  // 4 tiers, 5 roles, 4 actions, the winged card and the dearer card make 15, so no two may look
  // alike.
  EXPECT_EQ(seen.size(), 15u);
  // The tier colour shows at the top of the frame.
  EXPECT_NE(PlaceholderArt::Card({"k", 2}).GetPixel(100, 8), PlaceholderArt::Card({"k", 4}).GetPixel(100, 8));
}

// Covers values outside the normal range, such as tier 0 or 99, a role of 42, an action of 17,
// negative numbers and unknown or empty names. The limits ask for a substantial picture, not for a
// certain look.
TEST(PlaceholderArtTest, OddInputStillDrawsAPicture) {
  EXPECT_GT(Opaque(PlaceholderArt::Card({"", 0, CharacterRole::Warrior, false, 0, -5})), 10000);
  EXPECT_GT(Opaque(PlaceholderArt::Card({"k", 99, static_cast<CharacterRole>(42), false, 0, 1000000})), 10000);
  EXPECT_GT(Opaque(PlaceholderArt::Card({"k", 1, CharacterRole::Warrior, false, 17, 1})), 10000);
  EXPECT_GT(Opaque(PlaceholderArt::Emote(-3)), 1000);
  EXPECT_GT(Opaque(PlaceholderArt::ResourceIcon("no-such-resource")), 1000);
  EXPECT_GT(Opaque(PlaceholderArt::ShopProductIcon("")), 1000);
  EXPECT_GT(Opaque(PlaceholderArt::RankIcon(-1)), 1000);
  EXPECT_GT(Opaque(PlaceholderArt::TierIcon(1000)), 1000);
}

TEST(PlaceholderArtTest, EveryEmoteNumberHasItsOwnFace) {
  std::set<std::vector<std::uint8_t>> faces;
  // Runs through twice the number of expressions, so two numbers that share an expression must
  // still differ in some other way.
  for (int number = 0; number < 2 * PlaceholderArt::kEmoteExpressions; ++number) {
    const Bitmap emote = PlaceholderArt::Emote(number);
    ASSERT_EQ(emote.Width(), PlaceholderArt::kEmoteSize);
    faces.emplace(emote.Data(), emote.Data() + emote.Pitch() * emote.Height());
  }
  EXPECT_EQ(faces.size(), 2u * PlaceholderArt::kEmoteExpressions);
}

TEST(PlaceholderArtTest, IconsDifferByWhatTheyShow) {
  std::set<std::vector<std::uint8_t>> icons;
  const auto add = [&](const Bitmap& b) { icons.emplace(b.Data(), b.Data() + b.Pitch() * b.Height()); };
  for (const char* name : {"gold", "coin", "crystal", "card", "emote", "trophy"}) add(PlaceholderArt::ResourceIcon(name));
  for (int tier = 1; tier <= 6; ++tier) add(PlaceholderArt::TierIcon(tier));
  for (int rank = 1; rank <= 4; ++rank) add(PlaceholderArt::RankIcon(rank));
  for (const char* name : {"gold_1", "gold_4", "crystal_2", "coin_1", "battle_pass", "event_box"}) add(PlaceholderArt::ShopProductIcon(name));
  // 6 resources, 6 tiers, 4 ranks and 6 shop products make 22. All go into one set, so pictures of
  // different kinds must differ as well.
  EXPECT_EQ(icons.size(), 22u);
}

TEST(CharacterArtTest, PartsHangOnTheirBones) {
  for (int role = 0; role <= 6; ++role) {
    const auto look = CharacterLook::For("key", static_cast<CharacterRole>(role), true);
    // Wings and Weapon are left out because they can rightly be empty, as the checks after the
    // loop show.
    for (const CharacterPart part : {CharacterPart::Body, CharacterPart::Head, CharacterPart::Ring, CharacterPart::Shadow}) {
      const CharacterPartArt art = CharacterArt::Draw(look, part);
      EXPECT_GT(Opaque(art.pixels), 50) << role << " " << static_cast<int>(part);
      // The pivot is a fraction of the picture's size, so a value outside 0..1 would put the joint
      // outside the picture.
      EXPECT_GE(art.pivot.x, 0.0f);
      EXPECT_LE(art.pivot.x, 1.0f);
      EXPECT_GE(art.pivot.y, 0.0f);
      EXPECT_LE(art.pivot.y, 1.0f);
    }
  }
  // Wings only for fliers; the nexus holds no weapon.
  EXPECT_EQ(Opaque(CharacterArt::Draw(CharacterLook::For("k", CharacterRole::Ranger, false), CharacterPart::Wings).pixels), 0);
  EXPECT_GT(Opaque(CharacterArt::Draw(CharacterLook::For("k", CharacterRole::Ranger, true), CharacterPart::Wings).pixels), 50);
  EXPECT_EQ(Opaque(CharacterArt::Draw(CharacterLook::For("k", CharacterRole::Nexus, false), CharacterPart::Weapon).pixels), 0);
  // Two keys of one role differ in colour, one key always looks the same.
  EXPECT_FALSE(CharacterLook::For("a", CharacterRole::Tanker, false).primary ==
               CharacterLook::For("b", CharacterRole::Tanker, false).primary);
  // The colour follows from the arguments alone, so two separate calls with the same key must
  // agree.
  EXPECT_EQ(CharacterLook::For("a", CharacterRole::Tanker, false).primary, CharacterLook::For("a", CharacterRole::Tanker, false).primary);
}

}  // namespace
}  // namespace eng
