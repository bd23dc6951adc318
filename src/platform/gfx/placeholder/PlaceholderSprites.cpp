/*
 * Turns a resource name starting with "Sprite/" into a drawn placeholder sprite. Register hands
 * the resource system a loader that calls Make, and Make passes the name to Draw, which strips one
 * known prefix after another and reads the remainder as a card key, number, role or icon name. A
 * name that fits no form, or whose remainder fails its check, comes back as an empty optional,
 * which Make turns into a null sprite.
 */
#include "platform/gfx/placeholder/PlaceholderSprites.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include "platform/engine/Resources.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/placeholder/CharacterArt.h"

namespace eng {

namespace {

// The whole text must be one integer: "007" gives 7, "-3" gives -3, while "7a", " 7", an empty
// text and a value too large for int give none.
std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Shortens name only on a match, so after a failed try the caller can test the next prefix on the
// same view.
bool Cut(std::string_view& name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return false;
  name.remove_prefix(prefix.size());
  return true;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which a plain char may hold.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

std::optional<Bitmap> Draw(std::string_view name, const PlaceholderSprites::CardLookup& cards) {
  std::string_view rest = name;
  if (Cut(rest, "Sprite/Card/")) {
    if (!cards || rest.empty()) return std::nullopt;
    const std::optional<CardArtSpec> spec = cards(rest);
    if (!spec) return std::nullopt;
    return PlaceholderArt::Card(*spec);
  }
  if (Cut(rest, "Sprite/Emote/Emote_")) {
    const auto number = Number(rest);
    if (!number || *number < 0) return std::nullopt;
    return PlaceholderArt::Emote(*number);
  }
  if (Cut(rest, "Sprite/Icon/Resource/")) {
    // "GoldLarge" loses its suffix and becomes "gold". The size is then dropped, so Large and
    // Small yield the same picture.
    for (const std::string_view size : {"Large", "Small"}) {
      if (rest.ends_with(size)) {
        const std::string resource = Lower(rest.substr(0, rest.size() - size.size()));
        if (resource == "gold" || resource == "coin" || resource == "crystal" || resource == "card" || resource == "emote") {
          return PlaceholderArt::ResourceIcon(resource);
        }
      }
    }
    return std::nullopt;
  }
  if (Cut(rest, "Sprite/Icon/Rank/")) {
    const auto rank = Number(rest);
    // Negative ranks are passed on to the drawing code, whereas emotes and tiers reject them.
    return rank ? std::optional<Bitmap>(PlaceholderArt::RankIcon(*rank)) : std::nullopt;
  }
  if (Cut(rest, "Sprite/Icon/Tier/")) {
    const auto tier = Number(rest);
    return tier && *tier >= 0 ? std::optional<Bitmap>(PlaceholderArt::TierIcon(*tier)) : std::nullopt;
  }
  if (Cut(rest, "Sprite/Icon/Role/")) {
    // Artillery bounds the search, so a role numbered above it would never be found. The name is
    // lowered before comparing, so RoleName has to return lower case to match.
    for (int role = 0; role <= static_cast<int>(CharacterRole::Artillery); ++role) {
      const auto r = static_cast<CharacterRole>(role);
      if (Lower(rest) == CharacterArt::RoleName(r)) {
        return CharacterArt::Portrait(CharacterLook::For(rest, r, false), PlaceholderArt::kIconSize);
      }
    }
    return std::nullopt;
  }
  // Has to stay below the longer "Sprite/Icon/..." prefixes: it returns for whatever it matches,
  // so placed earlier it would turn "Sprite/Icon/Rank/3" into "Rank/3" and answer none.
  if (Cut(rest, "Sprite/Icon/")) {
    if (rest == "Air" || rest == "Ground" || rest == "Back") return PlaceholderArt::AttributeIcon(Lower(rest));
    return std::nullopt;
  }
  if (Cut(rest, "Sprite/Shop/")) {
    if (rest.empty()) return std::nullopt;
    return PlaceholderArt::ShopProductIcon(rest);
  }
  return std::nullopt;
}

}  // namespace

std::shared_ptr<Sprite> PlaceholderSprites::Make(std::string_view name, const CardLookup& cards) {
  std::optional<Bitmap> pixels = Draw(name, cards);
  if (!pixels) return nullptr;
  return Sprite::Create(std::string(name), Texture::Create(std::move(*pixels)), Sprite::Options{});
}

void PlaceholderSprites::Register(CardLookup cards) {
  // The loader owns the lookup, so whatever the lookup refers to must live as long as the
  // registration.
  Resources::RegisterPrefix<Sprite>("Sprite/", [cards = std::move(cards)](std::string_view name) { return Make(name, cards); });
}

}  // namespace eng
