#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/gfx/Sprite.h"
#include "platform/gfx/placeholder/PlaceholderArt.h"

namespace eng {

// Serves the placeholder pictures from the running engine's resources, drawn on first load and
// then shared:
//   "Sprite/Card/<key>"               the card of a key the lookup knows
//   "Sprite/Emote/Emote_<number>"     an emote face ("Emote_007")
//   "Sprite/Icon/Resource/<Name>Large|Small"   Gold, Coin, Crystal, Card, Emote
//   "Sprite/Icon/Rank/<n>", "Sprite/Icon/Tier/<n>", "Sprite/Icon/Role/<Role>"
//   "Sprite/Icon/Air", "Sprite/Icon/Ground", "Sprite/Icon/Back"
//   "Sprite/Shop/<product icon>"
// Names outside these forms read as none.
class PlaceholderSprites {
 public:
  using CardLookup = std::function<std::optional<CardArtSpec>(std::string_view key)>;

  static void Register(CardLookup cards);
  // The sprite for a name, drawn now; none when the name is not one of the forms above.
  static std::shared_ptr<Sprite> Make(std::string_view name, const CardLookup& cards);
};

}  // namespace eng
