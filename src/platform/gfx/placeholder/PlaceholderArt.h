#pragma once

#include <string>
#include <string_view>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/placeholder/CharacterArt.h"

namespace eng {

// What a card's picture shows. Spell cards carry their action (1 meteor, 2 thunder, 3 tornado,
// 4 recovery; 0 for a hero) instead of a figure.
struct CardArtSpec {
  std::string key;
  int tier = 1;  // 1..4; anything else draws the neutral frame
  CharacterRole role = CharacterRole::Warrior;
  bool air = false;
  int spellAction = 0;
  int cost = 0;
};

// The procedural stand-ins for the game's pictures, in one flat, outlined style. Every picture is
// a pure function of its arguments: the same call gives the same pixels.
class PlaceholderArt {
 public:
  static constexpr int kCardWidth = 200;
  static constexpr int kCardHeight = 260;
  static constexpr int kEmoteSize = 128;
  static constexpr int kIconSize = 96;
  static constexpr int kEmoteExpressions = 12;

  // Tier colour gradient, role silhouette (or spell symbol), the key's monogram, the cost gem.
  static Bitmap Card(const CardArtSpec& spec);
  // A face whose expression follows the number (cycling through kEmoteExpressions), its colour
  // changing with each cycle.
  static Bitmap Emote(int number);
  // League tier badge: colour and pips by tier.
  static Bitmap TierIcon(int tier);
  // Medal for ranks 1 to 3, a numbered plate for the rest.
  static Bitmap RankIcon(int rank);
  // "gold", "coin", "crystal", "card", "emote", "trophy"; an unknown name gets a question badge.
  static Bitmap ResourceIcon(std::string_view name);
  // Hero attributes: "air" (a wing), "ground" (a boot on the ground), "back" (a back-row bow);
  // any other name gets the question badge.
  static Bitmap AttributeIcon(std::string_view name);
  // Shop product pictures by their icon name: the resource it names (a trailing number makes the
  // pile bigger), a pass ticket for names with "pass", a gift box otherwise.
  static Bitmap ShopProductIcon(std::string_view name);

  // Up to two letters from a key: the initials of its first two words ("fire_knight" → "FK"),
  // or the first two letters of a single word ("archer" → "AR").
  static std::string Monogram(std::string_view key);
  // The top and bottom colours of a card tier's gradient.
  static Color TierTop(int tier);
  static Color TierBottom(int tier);
};

}  // namespace eng
