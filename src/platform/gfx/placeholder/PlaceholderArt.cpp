/*
 * Draws cards, emotes and icons from code alone, each into a new bitmap that is returned by value.
 * A picture sets up a Sketch with an origin and a number of pixels per unit, then paints back to
 * front in units with y up, so the order of the calls decides what covers what. Calls through
 * Raw() take pixels instead, which is why their points go through P and their lengths through L.
 * The helpers in the unnamed namespace draw the parts that several pictures share, and numbers or
 * names outside the known ones fall back to a neutral drawing.
 */
#include "platform/gfx/placeholder/PlaceholderArt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/gfx/placeholder/Sketch.h"

namespace eng {

namespace {

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kGem{0.25f, 0.55f, 1.0f, 1.0f};

// Alpha is kept, so shading does not change how see-through a colour is. Nothing is clamped here:
// a channel of 1.0 at factor 1.2 comes out as 1.2.
Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Symbols are centred on the sketch's origin and reach about 3 units from it. Card passes nonzero
// actions only; those outside 1 to 4 get the plain disc.
void SpellSymbol(Sketch& s, int action) {
  switch (action) {
    case 1:  // meteor: a burning rock with a fading trail behind it
      // The gradient uses the capsule's own end points, so the tail is transparent at the upper
      // left and opaque where it meets the rock. It goes first so that the glow and the rock cover
      // its blunt end.
      s.Raw().Capsule(s.P(-2.6f, 2.6f), s.P(0.4f, -0.4f), s.L(1.8f),
                      Paint::Linear(Color(1, 0.9f, 0.3f, 0.0f), Color(1, 0.55f, 0.1f, 1), s.P(-2.6f, 2.6f), s.P(0.4f, -0.4f)));
      s.Raw().Glow(s.P(0.6f, -0.6f), s.L(2.4f), Color(1, 0.6f, 0.1f, 0.9f));
      s.Circle({0.6f, -0.6f}, 1.2f, Color(0.55f, 0.3f, 0.2f, 1));
      s.Dot({0.2f, -0.3f}, 0.35f, Color(0.35f, 0.2f, 0.15f, 1));
      break;
    case 2:  // thunder: a bolt
      s.Polygon({{0.6f, 3.0f}, {-1.4f, -0.2f}, {0.0f, -0.2f}, {-0.8f, -3.0f}, {1.6f, 0.6f}, {0.2f, 0.6f}}, Color(1, 0.92f, 0.3f, 1));
      break;
    case 3:  // tornado: stacked swirls narrowing downwards
      for (int i = 0; i < 5; ++i) {
        const float y = 2.4f - static_cast<float>(i) * 1.2f;
        // From i = 0 to 4 the height falls from 2.4 to -2.4 and the half-width from 2.4 to 0.72,
        // while the centre alternates between -0.15 and 0.15 for the wobble.
        const float r = 2.4f - static_cast<float>(i) * 0.42f;
        s.Ellipse({static_cast<float>(i % 2) * 0.3f - 0.15f, y}, {r, 0.45f}, Color(0.75f, 0.85f, 0.9f, 1));
      }
      break;
    case 4:  // recovery: a cross with a glow
      s.Raw().Glow(s.P(0, 0), s.L(3.2f), Color(0.5f, 1.0f, 0.6f, 0.8f));
      s.Box(-0.7f, -2.2f, 1.4f, 4.4f, 0.3f, Color(0.3f, 0.9f, 0.4f, 1));
      s.Box(-2.2f, -0.7f, 4.4f, 1.4f, 0.3f, Color(0.3f, 0.9f, 0.4f, 1));
      break;
    default:
      s.Circle({0, 0}, 2.0f, Color(0.7f, 0.7f, 0.8f, 1));
      break;
  }
}

// Eyes and mouths of the emote faces, in units of a face of radius 5.
void Expression(Sketch& s, int expression) {
  const Color ink = Sketch::kInk;
  const auto eyes = [&](float r) {
    s.Dot({-1.8f, 1.2f}, r, ink);
    s.Dot({1.8f, 1.2f}, r, ink);
  };
  // Angles run counter-clockwise, so 200 to 340 passes 270, the bottom of the circle: the curve
  // sags to y = 0.2 - 2.4 = -2.2. The frown runs 30 to 150 through the top and peaks at -2.8 + 2.0
  // = -0.8.
  const auto smile = [&](float width) { s.Raw().Arc(s.P(0, 0.2f), s.L(2.4f), s.L(width), 200.0f, 340.0f, ink); };
  const auto frown = [&] { s.Raw().Arc(s.P(0, -2.8f), s.L(2.0f), s.L(0.45f), 30.0f, 150.0f, ink); };
  // Cases 0 to 10 and the default, which serves 11, match the twelve values of number %
  // kEmoteExpressions; a new face needs both a case here and a larger constant.
  switch (expression) {
    case 0:  // smile
      eyes(0.55f);
      smile(0.45f);
      break;
    case 1:  // laugh: squinting eyes, open mouth
      s.Raw().Arc(s.P(-1.8f, 0.9f), s.L(0.8f), s.L(0.35f), 20.0f, 160.0f, ink);
      s.Raw().Arc(s.P(1.8f, 0.9f), s.L(0.8f), s.L(0.35f), 20.0f, 160.0f, ink);
      s.Polygon({{-2.4f, -0.8f}, {2.4f, -0.8f}, {1.2f, -2.8f}, {-1.2f, -2.8f}}, Color(0.8f, 0.2f, 0.25f, 1));
      break;
    case 2:  // sad, with a tear
      eyes(0.5f);
      frown();
      s.Ellipse({2.2f, -0.4f}, {0.35f, 0.6f}, Color(0.4f, 0.7f, 1, 1));
      break;
    case 3:  // angry: slanted brows
      eyes(0.5f);
      s.Line({-2.8f, 2.6f}, {-1.0f, 1.8f}, 0.4f, ink);
      s.Line({2.8f, 2.6f}, {1.0f, 1.8f}, 0.4f, ink);
      frown();
      break;
    case 4:  // surprised
      // The whites go down before the pupils, which would otherwise be hidden.
      s.Circle({-1.8f, 1.4f}, 0.8f, kWhite);
      s.Circle({1.8f, 1.4f}, 0.8f, kWhite);
      eyes(0.35f);
      s.Ellipse({0, -1.8f}, {0.8f, 1.0f}, ink);
      break;
    case 5:  // love: heart eyes
      // Each heart is two dots 0.8 apart with radius 0.55, so they overlap, over a triangle that
      // narrows to a point at y = 0.2.
      for (const float x : {-1.8f, 1.8f}) {
        s.Dot({x - 0.4f, 1.5f}, 0.55f, Color::red);
        s.Dot({x + 0.4f, 1.5f}, 0.55f, Color::red);
        s.Raw().Polygon(std::initializer_list<Vector2>{s.P(x - 0.95f, 1.35f), s.P(x + 0.95f, 1.35f), s.P(x, 0.2f)}, Color::red);
      }
      smile(0.45f);
      break;
    case 6:  // wink
      s.Dot({-1.8f, 1.2f}, 0.55f, ink);
      s.Line({1.0f, 1.2f}, {2.6f, 1.2f}, 0.35f, ink);
      smile(0.45f);
      break;
    case 7:  // cool: sunglasses
      s.Box(-3.2f, 0.6f, 2.6f, 1.4f, 0.5f, ink);
      s.Box(0.6f, 0.6f, 2.6f, 1.4f, 0.5f, ink);
      s.Line({-0.6f, 1.6f}, {0.6f, 1.6f}, 0.3f, ink);
      smile(0.4f);
      break;
    case 8:  // crying: streams of tears
      s.Raw().Arc(s.P(-1.8f, 1.6f), s.L(0.8f), s.L(0.35f), 200.0f, 340.0f, ink);
      s.Raw().Arc(s.P(1.8f, 1.6f), s.L(0.8f), s.L(0.35f), 200.0f, 340.0f, ink);
      s.Line({-1.8f, 0.6f}, {-1.9f, -3.8f}, 0.6f, Color(0.4f, 0.7f, 1, 1));
      s.Line({1.8f, 0.6f}, {1.9f, -3.8f}, 0.6f, Color(0.4f, 0.7f, 1, 1));
      frown();
      break;
    case 9:  // thinking: eyes aside, flat mouth
      // Compared with the usual eyes at (-1.8, 1.2) and (1.8, 1.2), both sit further right and
      // higher, which makes the glance.
      s.Dot({-1.2f, 1.6f}, 0.5f, ink);
      s.Dot({2.2f, 1.6f}, 0.5f, ink);
      s.Line({-1.0f, -1.8f}, {1.6f, -1.4f}, 0.4f, ink);
      break;
    case 10:  // sleepy: closed eyes and a Z
      s.Line({-2.6f, 1.2f}, {-1.0f, 1.2f}, 0.35f, ink);
      s.Line({1.0f, 1.2f}, {2.6f, 1.2f}, 0.35f, ink);
      s.Ellipse({0.4f, -1.8f}, {0.6f, 0.5f}, ink);
      // The letter's centre is about 5.5 units out, beyond the face's radius of 5 but inside the
      // 5.75 units that Emote leaves on each side.
      s.Raw().Text("Z", s.P(3.6f, 4.2f), static_cast<int>(s.L(2.4f)), kWhite, 2, ink);
      break;
    default:  // tongue out
      eyes(0.55f);
      smile(0.45f);
      s.Ellipse({0.8f, -2.6f}, {0.8f, 0.9f}, Color(0.95f, 0.4f, 0.5f, 1));
      break;
  }
}

Color TierBadgeColor(int tier) {
  static constexpr Color colors[] = {
      {0.72f, 0.45f, 0.25f, 1}, {0.75f, 0.78f, 0.82f, 1}, {1.0f, 0.8f, 0.25f, 1},
      {0.45f, 0.9f, 0.85f, 1},  {0.55f, 0.7f, 1.0f, 1},   {0.85f, 0.45f, 1.0f, 1}};
  // Tiers count from 1 and the six colours repeat, so tier 7 gives index 6 % 6 = 0, the first
  // again. Zero and negative tiers are held at index 0 before the cast to an unsigned type.
  return colors[static_cast<std::size_t>(std::max(0, tier - 1)) % std::size(colors)];
}

void Coin(Sketch& s, Vector2 c, float r, Color color, const char* letter) {
  // The gradient's centre lies 0.3 r up and left of the coin's, so the light seems to come from
  // there; for r = 4.2 that is 1.26 units each way.
  s.Circle(c, r, Paint::Radial(Shade(color, 1.15f), Shade(color, 0.75f), s.P(c.x - r * 0.3f, c.y + r * 0.3f), s.L(r * 1.3f)));
  s.Raw().Ring(s.P(c), s.L(r * 0.72f), s.L(r * 0.12f), Shade(color, 0.7f));
  // A null letter leaves the face blank, which RankIcon uses to put its own outlined number on the
  // medal.
  if (letter != nullptr) {
    s.Raw().Text(letter, s.P(c), static_cast<int>(s.L(r * 1.0f)), Shade(color, 0.55f));
  }
}

// A flat top, a widest line at 0.35 r above the centre and a single point at the bottom; the pale
// line drawn last marks that widest level as a facet edge.
void Gem(Sketch& s, Vector2 c, float r, Color color) {
  s.Polygon({{c.x - r, c.y + r * 0.35f}, {c.x - r * 0.5f, c.y + r}, {c.x + r * 0.5f, c.y + r}, {c.x + r, c.y + r * 0.35f}, {c.x, c.y - r}},
            s.Vertical(Shade(color, 1.25f), Shade(color, 0.7f), c.y + r, c.y - r));
  s.Line({c.x - r * 0.45f, c.y + r * 0.35f}, {c.x + r * 0.45f, c.y + r * 0.35f}, r * 0.1f, Color(1, 1, 1, 0.7f));
}

// At scale 1 the card measures 3.2 by 4.2 units around (cx, cy). ResourceIcon uses 1.9, giving
// about 6.1 by 8 of its 10 units.
void CardShape(Sketch& s, float cx, float cy, float scale) {
  s.Box(cx - 1.6f * scale, cy - 2.1f * scale, 3.2f * scale, 4.2f * scale, 0.5f * scale,
        s.Vertical(PlaceholderArt::TierTop(3), PlaceholderArt::TierBottom(3), cy + 2.1f * scale, cy - 2.1f * scale));
  s.Raw().Text("?", s.P(cx, cy), static_cast<int>(s.L(2.4f * scale)), kWhite, 2, Sketch::kInk);
}

void Face(Sketch& s, Color skin, int expression) {
  s.Circle({0, 0}, 5.0f, Paint::Radial(Shade(skin, 1.1f), Shade(skin, 0.8f), s.P(-1.5f, 1.5f), s.L(7.0f)));
  Expression(s, expression);
}

}  // namespace

Color PlaceholderArt::TierTop(int tier) {
  switch (tier) {
    case 1: return {0.72f, 0.78f, 0.82f, 1};
    case 2: return {0.35f, 0.70f, 1.0f, 1};
    case 3: return {0.80f, 0.45f, 1.0f, 1};
    case 4: return {1.0f, 0.85f, 0.35f, 1};
    default: return {0.45f, 0.45f, 0.5f, 1};
  }
}

// Handles the same tiers as TierTop, because callers blend from one to the other; a tier added to
// just one of them would fade into the neutral grey.
Color PlaceholderArt::TierBottom(int tier) {
  switch (tier) {
    case 1: return {0.30f, 0.36f, 0.42f, 1};
    case 2: return {0.08f, 0.25f, 0.60f, 1};
    case 3: return {0.32f, 0.10f, 0.55f, 1};
    case 4: return {0.70f, 0.35f, 0.0f, 1};
    default: return {0.15f, 0.15f, 0.18f, 1};
  }
}

std::string PlaceholderArt::Monogram(std::string_view key) {
  std::string words[2];
  int word = 0;
  char previous = 0;
  for (const char c : key) {
    const bool separator = c == '_' || c == '-' || c == ' ' || c == '.';
    const bool camel = std::isupper(static_cast<unsigned char>(c)) && std::islower(static_cast<unsigned char>(previous));
    // A word ends only once it holds something, so leading or doubled separators make no empty
    // words. In "FireKnight" the K follows a lower-case letter, which ends "FIRE", and K itself
    // then starts the second word.
    if ((separator || camel) && !words[word].empty()) {
      // Leaving at 2 keeps the index inside the two-element array; later words do not matter.
      if (++word == 2) break;
    }
    if (!separator && std::isalnum(static_cast<unsigned char>(c))) {
      words[word] += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    previous = c;
  }
  // A trailing separator, as in "fire_", moves to the second word but leaves it empty, so the
  // result is "FI" from the first. A key without letters or digits gives an empty string, for
  // which substr(0, 2) is still valid.
  if (word >= 1 && !words[1].empty()) {
    return std::string{words[0][0], words[1][0]};
  }
  return words[0].substr(0, 2);
}

Bitmap PlaceholderArt::Card(const CardArtSpec& spec) {
  Bitmap card(kCardWidth, kCardHeight);
  // 200 / 10 = 20 pixels per unit, and 260 / 20 gives the 13 units of height. The origin is put at
  // the bottom left.
  const float ppu = kCardWidth / 10.0f;  // the card is 10 by 13 units
  Sketch s(card, {0.0f, static_cast<float>(kCardHeight)}, ppu);
  const Color top = TierTop(spec.tier);
  const Color bottom = TierBottom(spec.tier);
  s.Box(0.2f, 0.2f, 9.6f, 12.6f, 0.9f, s.Vertical(top, bottom, 12.8f, 0.2f));
  // Raw pixels count from the top, so this panel spans 13 - 1.6 = 11.4 down to 2.8 in card units,
  // and the name band, which reaches 2.9, laps over its lower edge.
  s.Raw().RoundRect(s.L(0.8f), s.L(1.6f), s.L(8.4f), s.L(8.6f), s.L(0.5f), Color(0, 0, 0, 0.28f));
  if (spec.spellAction != 0) {
    // A second sketch on the same bitmap moves the origin to the middle of the panel, since
    // SpellSymbol draws around (0, 0).
    Sketch symbol(card, s.P(5.0f, 7.3f), ppu * 0.95f);
    SpellSymbol(symbol, spec.spellAction);
  } else {
    const Bitmap figure = CharacterArt::Portrait(CharacterLook::For(spec.key, spec.role, spec.air), static_cast<int>(s.L(8.0f)));
    const Vector2 at = s.P(1.0f, 10.7f);
    // Stamp wants the top left corner in pixels: (1.0, 10.7) in units is (20, 46). This overload
    // keeps the figure's own size.
    Painter::Stamp(card, figure, at.x, at.y);
  }
  // Name band with the monogram.
  s.Box(0.8f, 0.7f, 8.4f, 2.2f, 0.5f, s.Vertical(Shade(bottom, 0.9f), Shade(bottom, 0.6f), 2.9f, 0.7f));
  s.Raw().Text(Monogram(spec.key), s.P(5.0f, 1.8f), static_cast<int>(s.L(1.7f)), kWhite, 2, Sketch::kInk);
  // Cost gem.
  s.Polygon({{1.6f, 13.0f}, {2.9f, 11.7f}, {1.6f, 10.4f}, {0.3f, 11.7f}}, s.Vertical(Shade(kGem, 1.3f), Shade(kGem, 0.7f), 13.0f, 10.4f));
  s.Raw().Text(std::to_string(std::max(0, spec.cost)), s.P(1.6f, 11.7f), static_cast<int>(s.L(1.5f)), kWhite, 2, Sketch::kInk);
  return card;
}

Bitmap PlaceholderArt::Emote(int number) {
  static constexpr Color skins[] = {{1.0f, 0.83f, 0.25f, 1}, {1.0f, 0.62f, 0.3f, 1}, {1.0f, 0.66f, 0.78f, 1}, {0.6f, 0.88f, 0.5f, 1}};
  const int n = std::max(0, number);
  Bitmap emote(kEmoteSize, kEmoteSize);
  Sketch s(emote, {kEmoteSize * 0.5f, kEmoteSize * 0.5f}, kEmoteSize / 11.5f);
  // The remainder picks the expression and the quotient the skin: 17 gives 17 % 12 = 5, heart
  // eyes, on the second colour (17 / 12 = 1). After 48 numbers the four skins start over.
  Face(s, skins[static_cast<std::size_t>(n / kEmoteExpressions) % std::size(skins)], n % kEmoteExpressions);
  return emote;
}

Bitmap PlaceholderArt::TierIcon(int tier) {
  Bitmap icon(kIconSize, kIconSize);
  Sketch s(icon, {kIconSize * 0.5f, kIconSize * 0.5f}, kIconSize / 10.0f);
  const Color color = TierBadgeColor(tier);
  s.Polygon({{-3.6f, 4.2f}, {3.6f, 4.2f}, {3.6f, 0.4f}, {0.0f, -4.4f}, {-3.6f, 0.4f}},
            s.Vertical(Shade(color, 1.2f), Shade(color, 0.65f), 4.2f, -4.4f));
  // The number is printed as given, even where TierBadgeColor has wrapped or held the colour.
  s.Raw().Text(std::to_string(tier), s.P(0.0f, 0.9f), static_cast<int>(s.L(3.6f)), kWhite, 2, Sketch::kInk);
  return icon;
}

Bitmap PlaceholderArt::RankIcon(int rank) {
  Bitmap icon(kIconSize, kIconSize);
  Sketch s(icon, {kIconSize * 0.5f, kIconSize * 0.5f}, kIconSize / 10.0f);
  static constexpr Color medals[] = {{1.0f, 0.8f, 0.2f, 1}, {0.8f, 0.84f, 0.9f, 1}, {0.8f, 0.5f, 0.25f, 1}};
  // This range also guards the medals[rank - 1] lookup; zero and negative ranks go to the plate.
  if (rank >= 1 && rank <= 3) {
    // The two ribbons cross as they descend to y = 0.5, and the coin, whose top is at -1.2 + 3.2 =
    // 2.0, is drawn after them to hide their ends.
    s.Polygon({{-2.2f, 4.6f}, {-0.6f, 4.6f}, {0.6f, 0.5f}, {-1.0f, 0.5f}}, Color(0.85f, 0.2f, 0.25f, 1));
    s.Polygon({{2.2f, 4.6f}, {0.6f, 4.6f}, {-0.6f, 0.5f}, {1.0f, 0.5f}}, Color(0.2f, 0.35f, 0.85f, 1));
    Coin(s, {0.0f, -1.2f}, 3.2f, medals[rank - 1], nullptr);
    s.Raw().Text(std::to_string(rank), s.P(0.0f, -1.2f), static_cast<int>(s.L(3.0f)), kWhite, 2, Sketch::kInk);
  } else {
    s.Box(-4.2f, -2.6f, 8.4f, 5.2f, 1.2f, s.Vertical(Color(0.4f, 0.45f, 0.55f, 1), Color(0.22f, 0.25f, 0.32f, 1), 2.6f, -2.6f));
    // Four digits would be too wide at the normal height, so from 1000 on the text shrinks from 28
    // to 21 pixels.
    s.Raw().Text(std::to_string(rank), s.P(0.0f, 0.0f), static_cast<int>(s.L(rank >= 1000 ? 2.2f : 3.0f)), kWhite, 2, Sketch::kInk);
  }
  return icon;
}

Bitmap PlaceholderArt::ResourceIcon(std::string_view name) {
  Bitmap icon(kIconSize, kIconSize);
  Sketch s(icon, {kIconSize * 0.5f, kIconSize * 0.5f}, kIconSize / 10.0f);
  // Names have to match exactly, case included, unlike the substring search in ShopProductIcon.
  if (name == "gold") {
    Coin(s, {0.0f, 0.0f}, 4.2f, Color(1.0f, 0.78f, 0.2f, 1), "G");
  } else if (name == "coin") {
    Coin(s, {0.0f, 0.0f}, 4.2f, Color(0.55f, 0.9f, 0.45f, 1), "C");
  } else if (name == "crystal") {
    Gem(s, {0.0f, 0.0f}, 4.2f, Color(0.85f, 0.35f, 1.0f, 1));
  } else if (name == "card") {
    CardShape(s, 0.0f, 0.0f, 1.9f);
  } else if (name == "emote") {
    // Face has a fixed radius of 5 units, which would touch the edges at 10 units across; 11.5
    // leaves a margin of 0.75.
    Sketch face(icon, {kIconSize * 0.5f, kIconSize * 0.5f}, kIconSize / 11.5f);
    Face(face, Color(1.0f, 0.83f, 0.25f, 1), 0);
  } else if (name == "trophy") {
    const Color gold{1.0f, 0.78f, 0.2f, 1};
    s.Polygon({{-3.0f, 4.0f}, {3.0f, 4.0f}, {2.2f, 0.2f}, {0.0f, -1.0f}, {-2.2f, 0.2f}}, s.Vertical(Shade(gold, 1.2f), Shade(gold, 0.7f), 4.0f, -1.0f));
    s.Box(-0.5f, -3.0f, 1.0f, 2.2f, 0.2f, gold);
    s.Box(-2.2f, -4.2f, 4.4f, 1.3f, 0.3f, Shade(gold, 0.7f));
  } else {
    s.Circle({0.0f, 0.0f}, 4.0f, Color(0.5f, 0.5f, 0.55f, 1));
    s.Raw().Text("?", s.P(0.0f, 0.0f), static_cast<int>(s.L(5.0f)), kWhite, 2, Sketch::kInk);
  }
  return icon;
}

Bitmap PlaceholderArt::AttributeIcon(std::string_view name) {
  Bitmap icon(kIconSize, kIconSize);
  Sketch s(icon, {kIconSize * 0.5f, kIconSize * 0.5f}, kIconSize / 10.0f);
  s.Circle({0.0f, 0.0f}, 4.4f, Color(0.2f, 0.24f, 0.32f, 1));
  if (name == "air") {
    s.Polygon({{-2.8f, -1.6f}, {-1.0f, 2.8f}, {3.0f, 3.0f}, {1.4f, 1.4f}, {2.6f, 0.6f}, {0.8f, -0.4f}, {1.6f, -1.6f}},
              Color(0.9f, 0.95f, 1.0f, 1));
  } else if (name == "ground") {
    s.Box(-3.0f, -2.8f, 6.0f, 0.8f, 0.2f, Color(0.55f, 0.4f, 0.25f, 1));
    s.Polygon({{-1.6f, 2.6f}, {0.4f, 2.6f}, {0.4f, -0.4f}, {2.4f, -0.8f}, {2.4f, -2.0f}, {-1.6f, -2.0f}}, Color(0.75f, 0.55f, 0.35f, 1));
  } else if (name == "back") {
    // The arc's ends lie at x = -1.6 + 3 * cos 60 = -0.1 and y = ±2.6, where the string drawn next
    // meets them.
    s.Arc({-1.6f, 0.0f}, 3.0f, 0.5f, -60.0f, 60.0f, Color(0.7f, 0.5f, 0.3f, 1));
    s.Line({0.0f, -2.6f}, {0.0f, 2.6f}, 0.15f, Color::white);
    s.Capsule({-2.6f, 0.0f}, {2.6f, 0.0f}, 0.25f, Color(0.9f, 0.9f, 0.9f, 1));
  } else {
    s.Raw().Text("?", s.P(0.0f, 0.0f), static_cast<int>(s.L(5.0f)), kWhite, 2, Sketch::kInk);
  }
  return icon;
}

Bitmap PlaceholderArt::ShopProductIcon(std::string_view name) {
  Bitmap icon(kIconSize, kIconSize);
  Sketch s(icon, {kIconSize * 0.5f, kIconSize * 0.5f}, kIconSize / 10.0f);
  // The last digit of the name picks the pile's size, so "gold_3" is a bigger pile than "gold_1".
  const char last = name.empty() ? '1' : name.back();
  // Only the final character counts, so "gold_12" is read as 2. The clamp turns 0 into 1 and 7 to
  // 9 into 6, at most two rows of three; a name with no final digit gives a single piece.
  const int size = std::isdigit(static_cast<unsigned char>(last)) ? std::clamp(last - '0', 1, 6) : 1;
  const auto has = [&](std::string_view word) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(word) != std::string::npos;
  };
  // A pile grows with the number: one piece per step, stacked from the back.
  const auto pile = [&](auto&& piece) {
    for (int i = size - 1; i >= 0; --i) {
      // i % 3 picks the column and i / 3 the row. For size 4, piece 3 goes first at (-2.2, 1),
      // then the bottom row covers its lower part. A single piece has its column offset zeroed to
      // stay centred.
      piece(Vector2{(static_cast<float>(i % 3) - 1.0f) * 2.2f * (size > 1 ? 1.0f : 0.0f), -1.0f + static_cast<float>(i / 3) * 2.0f});
    }
  };
  // The first match wins, so the order matters: "gold_pass" is a ticket, and a name with both
  // "gold" and "coin" draws gold.
  if (has("pass")) {
    s.Box(-4.4f, -2.6f, 8.8f, 5.2f, 0.8f, s.Vertical(Color(1, 0.85f, 0.35f, 1), Color(0.85f, 0.45f, 0.1f, 1), 2.6f, -2.6f));
    s.Line({-1.6f, -2.4f}, {-1.6f, 2.4f}, 0.2f, Color(1, 1, 1, 0.6f));
    s.Raw().Text("P", s.P(1.2f, 0.0f), static_cast<int>(s.L(3.6f)), kWhite, 2, Sketch::kInk);
  } else if (has("gold")) {
    pile([&](Vector2 at) { Coin(s, at, size > 1 ? 2.2f : 4.0f, Color(1.0f, 0.78f, 0.2f, 1), "G"); });
  } else if (has("crystal")) {
    pile([&](Vector2 at) { Gem(s, at, size > 1 ? 2.2f : 4.0f, Color(0.85f, 0.35f, 1.0f, 1)); });
  } else if (has("coin")) {
    pile([&](Vector2 at) { Coin(s, at, size > 1 ? 2.2f : 4.0f, Color(0.55f, 0.9f, 0.45f, 1), "C"); });
  } else {
    s.Box(-3.6f, -4.0f, 7.2f, 5.6f, 0.4f, Color(0.85f, 0.3f, 0.35f, 1));
    s.Box(-4.0f, 1.2f, 8.0f, 1.8f, 0.4f, Color(0.95f, 0.4f, 0.45f, 1));
    // The ribbon follows the box and the lid because it runs over both, from -4 up to 3.
    s.Box(-0.6f, -4.0f, 1.2f, 7.0f, 0.1f, Color(1.0f, 0.85f, 0.3f, 1));
    s.Circle({-1.0f, 3.6f}, 0.9f, Color(1.0f, 0.85f, 0.3f, 1));
    s.Circle({1.0f, 3.6f}, 0.9f, Color(1.0f, 0.85f, 0.3f, 1));
  }
  return icon;
}

}  // namespace eng
