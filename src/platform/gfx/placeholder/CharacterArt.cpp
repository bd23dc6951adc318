/*
 * Paints a character from plain shapes, as one bitmap per part or as a square portrait.
 * CharacterLook::For turns a key and a role into colours; Draw sizes a bitmap by PartBox, puts the
 * origin at the part's pivot and hands over to that part's painter. Portrait calls Draw and places
 * the results by RestOffset. Shapes, boxes and offsets share one unit and lean on each other's
 * numbers, so a change in one may have to be carried to the others.
 */
#include "platform/gfx/placeholder/CharacterArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/gfx/placeholder/Painter.h"
#include "platform/gfx/placeholder/Sketch.h"

namespace eng {

namespace {

// y grows upward. The bitmap is sized from this, so there are no pixels for a shape that reaches
// outside.
struct Box {
  float minX, minY, maxX, maxY;  // units around the part's pivot
};

constexpr Color kSkin{0.98f, 0.84f, 0.70f, 1.0f};
constexpr Color kSteel{0.80f, 0.84f, 0.90f, 1.0f};
constexpr Color kWood{0.60f, 0.40f, 0.22f, 1.0f};
constexpr Color kGold{1.0f, 0.80f, 0.25f, 1.0f};

Color RoleColor(CharacterRole role) {
  switch (role) {
    case CharacterRole::Warrior: return {0.25f, 0.45f, 0.85f, 1.0f};
    case CharacterRole::Assassin: return {0.50f, 0.25f, 0.70f, 1.0f};
    case CharacterRole::Speeder: return {0.10f, 0.70f, 0.65f, 1.0f};
    case CharacterRole::Ranger: return {0.30f, 0.65f, 0.25f, 1.0f};
    case CharacterRole::Tanker: return {0.55f, 0.50f, 0.45f, 1.0f};
    case CharacterRole::Artillery: return {0.90f, 0.50f, 0.15f, 1.0f};
    case CharacterRole::Nexus: return {0.55f, 0.85f, 1.0f, 1.0f};
  }
  return Color::gray;
}

// Factors above 1 lighten, and nothing is clamped here. Alpha stays.
Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

bool Slim(CharacterRole role) { return role == CharacterRole::Assassin || role == CharacterRole::Speeder; }

Box PartBox(CharacterRole role, CharacterPart part) {
  if (role == CharacterRole::Nexus) {
    switch (part) {
      case CharacterPart::Body: return {-4.2f, -0.6f, 4.2f, 9.5f};
      case CharacterPart::Head: return {-2.0f, -2.2f, 2.0f, 2.2f};
      default: break;
    }
  }
  switch (part) {
    case CharacterPart::Body: return {-4.2f, -4.4f, 4.2f, 4.0f};
    case CharacterPart::Head: return {-2.3f, -0.4f, 2.3f, 4.2f};
    case CharacterPart::Weapon:
      switch (role) {
        case CharacterRole::Warrior: return {-1.2f, -1.0f, 1.2f, 5.2f};
        case CharacterRole::Assassin: return {-0.8f, -0.8f, 1.4f, 2.8f};
        case CharacterRole::Speeder: return {-0.9f, -2.6f, 0.9f, 6.2f};
        case CharacterRole::Ranger: return {-1.0f, -3.0f, 1.6f, 3.0f};
        case CharacterRole::Tanker: return {-0.9f, -2.8f, 2.0f, 2.8f};
        case CharacterRole::Artillery: return {-1.8f, -2.0f, 3.4f, 1.6f};
        case CharacterRole::Nexus: break;
      }
      return {-1.0f, -1.0f, 1.0f, 1.0f};
    case CharacterPart::Wings: return {-4.4f, -1.6f, 0.6f, 3.8f};
    case CharacterPart::Ring: return {-2.8f, -1.0f, 2.8f, 1.0f};
    case CharacterPart::Shadow: return {-2.8f, -0.9f, 2.8f, 0.9f};
  }
  return {-1.0f, -1.0f, 1.0f, 1.0f};
}

// The origin is the body's pivot, which RestOffset puts 4 units above the ground, so the shoes
// centred at -3.9 stand just about on it. Later shapes cover earlier ones.
void DrawBody(Sketch& s, const CharacterLook& look) {
  const Color main = look.primary;
  const Color dark = look.secondary;
  // Half the torso's width. The shoulders, shield and speed lines are placed from it, so they
  // follow the build.
  const float half = look.role == CharacterRole::Tanker ? 2.3f : (Slim(look.role) ? 1.4f : 1.7f);
  // Back arm and leg first, so the front ones overlap them.
  s.Capsule({-half + 0.2f, 2.8f}, {-half - 0.6f, 0.9f}, 0.9f, Shade(main, 0.8f));
  s.Capsule({-0.8f, -0.1f}, {-1.0f, -3.7f}, 1.2f, Shade(dark, 0.85f));
  s.Capsule({0.8f, -0.1f}, {1.0f, -3.7f}, 1.2f, dark);
  s.Ellipse({-1.0f, -3.9f}, {0.85f, 0.45f}, Shade(dark, 0.6f));
  s.Ellipse({1.3f, -3.9f}, {0.85f, 0.45f}, Shade(dark, 0.6f));
  s.Box(-half, -0.4f, 2.0f * half, 3.8f, 0.8f, s.Vertical(main, Shade(main, 0.75f), 3.4f, -0.4f));
  s.Line({-half + 0.2f, 0.2f}, {half - 0.2f, 0.2f}, 0.45f, Shade(dark, 0.7f));
  if (look.role == CharacterRole::Warrior) {
    s.Circle({-half - 0.6f, 1.4f}, 1.4f, kSteel);
    s.Dot({-half - 0.6f, 1.4f}, 0.45f, kGold);
  }
  if (look.role == CharacterRole::Speeder) {
    for (int i = 0; i < 3; ++i) {  // speed lines
      // For this role half is 1.4: the lines lie at y 1.8, 0.9 and 0 and run from x -4.0 to -2.7,
      // just inside the box edge at -4.2.
      const float y = 1.8f - static_cast<float>(i) * 0.9f;
      s.Line({-half - 2.6f, y}, {-half - 1.3f, y}, 0.22f, Color(1, 1, 1, 0.7f));
    }
  }
  s.Capsule({half - 0.2f, 2.8f}, {2.0f, 1.0f}, 0.9f, main);  // front arm, hand at the weapon bone
  // Has to match RestOffset for the weapon, or the weapon floats beside the hand.
  s.Circle({2.0f, 1.0f}, 0.5f, kSkin);
}

// The origin is the neck; the face circle spans 0.1 to 3.1 above it. Both eyes lie right of its
// centre, so the figure looks to the right, the side that holds the weapon.
void DrawHead(Sketch& s, const CharacterLook& look) {
  const Color main = look.primary;
  const Vector2 c{0.0f, 1.6f};
  s.Circle(c, 1.5f, kSkin);
  s.Dot({0.45f, 1.75f}, 0.22f, Sketch::kInk);
  s.Dot({1.05f, 1.75f}, 0.22f, Sketch::kInk);
  switch (look.role) {
    case CharacterRole::Warrior:
      s.Arc(c, 1.45f, 0.6f, 10.0f, 170.0f, kSteel);
      s.Polygon({{-0.3f, 3.0f}, {0.3f, 3.0f}, {-0.6f, 4.0f}, {-1.4f, 3.6f}}, Color::red);
      break;
    case CharacterRole::Assassin:
      s.Polygon({{-1.8f, 0.5f}, {-1.6f, 2.8f}, {-0.6f, 4.0f}, {1.4f, 2.9f}, {1.7f, 2.2f}, {-0.9f, 2.2f}, {-0.9f, 0.5f}},
                Shade(main, 0.7f));
      s.Line({0.1f, 1.1f}, {1.4f, 1.1f}, 0.5f, Shade(main, 0.5f));
      break;
    case CharacterRole::Speeder:
      s.Line({-1.4f, 2.3f}, {1.4f, 2.3f}, 0.45f, Color::red);
      s.Line({-1.4f, 2.3f}, {-2.2f, 1.6f}, 0.3f, Color::red);
      break;
    case CharacterRole::Ranger:
      s.Polygon({{-1.7f, 2.1f}, {1.6f, 2.2f}, {0.2f, 3.5f}, {-1.2f, 3.2f}}, Shade(main, 0.8f));
      s.Capsule({-1.0f, 3.1f}, {-2.0f, 4.0f}, 0.25f, Color::red);
      break;
    case CharacterRole::Tanker:
      // The helmet covers the eyes drawn above, and the dark slit takes their place.
      s.Box(-1.6f, 0.4f, 3.2f, 2.9f, 1.2f, kSteel);
      s.Line({0.0f, 1.8f}, {1.3f, 1.8f}, 0.3f, Sketch::kInk);
      break;
    case CharacterRole::Artillery:
      s.Line({-1.4f, 2.4f}, {1.4f, 2.4f}, 0.35f, Shade(main, 0.6f));
      s.Circle({0.6f, 2.45f}, 0.42f, Color(0.6f, 0.9f, 1.0f, 1.0f));
      s.Circle({-0.3f, 2.45f}, 0.42f, Color(0.6f, 0.9f, 1.0f, 1.0f));
      break;
    case CharacterRole::Nexus:
      break;
  }
}

// The origin is where the hand holds the weapon: the sword's handle spans -0.6 to 0.5 around it,
// and the blade rises from 0.7.
void DrawWeapon(Sketch& s, const CharacterLook& look) {
  switch (look.role) {
    case CharacterRole::Warrior:
      s.Polygon({{-0.28f, 0.7f}, {0.28f, 0.7f}, {0.28f, 4.3f}, {0.0f, 4.9f}, {-0.28f, 4.3f}}, kSteel);
      s.Capsule({-0.8f, 0.6f}, {0.8f, 0.6f}, 0.35f, kGold);
      s.Capsule({0.0f, -0.6f}, {0.0f, 0.5f}, 0.3f, kWood);
      break;
    case CharacterRole::Assassin:
      s.Polygon({{-0.2f, 0.3f}, {0.25f, 0.3f}, {1.0f, 2.4f}, {0.1f, 0.9f}}, kSteel);
      s.Capsule({-0.4f, 0.3f}, {0.5f, 0.2f}, 0.25f, Sketch::kInk);
      break;
    case CharacterRole::Speeder:
      s.Capsule({0.0f, -2.3f}, {0.0f, 4.8f}, 0.3f, kWood);
      s.Polygon({{-0.5f, 4.6f}, {0.5f, 4.6f}, {0.0f, 5.9f}}, kSteel);
      break;
    case CharacterRole::Ranger:
      s.Line({0.2f, -2.5f}, {0.2f, 2.5f}, 0.1f, Color(0.9f, 0.9f, 0.9f, 1.0f));
      // From a centre at x -1.8, a radius of 3.1 at 54 degrees ends near x 0.0, y 2.5, so the wood
      // meets the ends of the string.
      s.Arc({-1.8f, 0.0f}, 3.1f, 0.35f, -54.0f, 54.0f, kWood);
      break;
    case CharacterRole::Tanker:
      s.Box(-0.6f, -2.5f, 2.3f, 5.0f, 0.6f, s.Vertical(kSteel, Shade(kSteel, 0.7f), 2.5f, -2.5f));
      s.Dot({0.55f, 0.0f}, 0.6f, look.primary);
      break;
    case CharacterRole::Artillery:
      s.Capsule({-1.0f, -0.2f}, {2.8f, 0.6f}, 1.1f, s.Vertical(Shade(kSteel, 0.8f), Shade(kSteel, 0.5f), 1.2f, -0.8f));
      s.Circle({-0.4f, -1.0f}, 0.9f, kWood);
      s.Dot({-0.4f, -1.0f}, 0.3f, Sketch::kInk);
      break;
    case CharacterRole::Nexus:
      break;
  }
}

void DrawWings(Sketch& s, const CharacterLook& look) {
  const Color feather{0.96f, 0.97f, 1.0f, 1.0f};
  s.Polygon({{0.0f, 0.0f}, {-1.6f, 3.4f}, {-4.0f, 3.2f}, {-3.0f, 1.8f}, {-3.8f, 0.8f}, {-2.6f, -0.2f}, {-3.0f, -1.2f}},
            s.Vertical(feather, Shade(look.primary, 1.2f), 3.4f, -1.2f));
}

// This body stands on y = 0, unlike that of the other roles, whose origin is at the hip. Parts
// other than body and head draw nothing.
void DrawNexus(Sketch& s, const CharacterLook& look, CharacterPart part) {
  const Color crystal = look.primary;
  if (part == CharacterPart::Body) {
    s.Polygon({{-3.8f, 0.0f}, {3.8f, 0.0f}, {3.0f, 1.4f}, {-3.0f, 1.4f}}, Shade(kSteel, 0.6f));
    s.Polygon({{-2.2f, 1.2f}, {2.2f, 1.2f}, {1.4f, 7.0f}, {0.0f, 9.0f}, {-1.4f, 7.0f}},
              s.Vertical(Shade(crystal, 1.1f), Shade(crystal, 0.55f), 9.0f, 1.2f));
    s.Line({0.0f, 1.6f}, {0.0f, 8.2f}, 0.25f, Color(1, 1, 1, 0.6f));
  } else if (part == CharacterPart::Head) {
    // The glow goes first so that the white crystal stays sharp on top of it.
    s.Raw().Glow(s.P(0.0f, 0.0f), s.L(2.0f), crystal.WithAlpha(0.7f));
    s.Polygon({{0.0f, -1.4f}, {1.0f, 0.0f}, {0.0f, 1.4f}, {-1.0f, 0.0f}}, Color::white);
  }
}

}  // namespace

CharacterLook CharacterLook::For(std::string_view key, CharacterRole role, bool air) {
  // FNV-1a written out, as std::hash may differ between libraries and would change the colours.
  // The cast keeps bytes above 127 from being sign-extended where char is signed.
  std::uint32_t hash = 2166136261u;
  for (const char c : key) {
    hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
  }
  // A small stable shift of the role's colour: same role, same family, still distinct per card.
  const Color base = RoleColor(role);
  // Ranges from -0.175 to just under 0.175. A remainder of 900 gives 0.14, which turns the
  // warrior's 0.25, 0.45, 0.85 into 0.39, 0.38, 0.892. The channels move by different amounts, so
  // the hue changes and not only the brightness.
  const float shift = (static_cast<float>(hash % 1000u) / 1000.0f - 0.5f) * 0.35f;
  const Color primary{std::clamp(base.r + shift, 0.0f, 1.0f), std::clamp(base.g - shift * 0.5f, 0.0f, 1.0f),
                      std::clamp(base.b + shift * 0.3f, 0.0f, 1.0f), 1.0f};
  return {role, primary, Shade(primary, 0.55f), air};
}

std::string_view CharacterArt::RoleName(CharacterRole role) {
  switch (role) {
    case CharacterRole::Warrior: return "warrior";
    case CharacterRole::Assassin: return "assassin";
    case CharacterRole::Speeder: return "speeder";
    case CharacterRole::Ranger: return "ranger";
    case CharacterRole::Tanker: return "tanker";
    case CharacterRole::Artillery: return "artillery";
    case CharacterRole::Nexus: return "nexus";
  }
  return {};
}

float CharacterArt::Height(CharacterRole role) { return role == CharacterRole::Nexus ? 10.8f : 11.2f; }

// The body counts from the ground; Portrait adds the offsets of head, weapon and wings to the
// body's. The Nexus body is at zero, so its head's 10.6 counts from the ground as well.
Vector2 CharacterArt::RestOffset(CharacterRole role, CharacterPart part) {
  if (role == CharacterRole::Nexus) {
    switch (part) {
      case CharacterPart::Body: return {0.0f, 0.0f};
      case CharacterPart::Head: return {0.0f, 10.6f};
      default: return {};
    }
  }
  switch (part) {
    case CharacterPart::Body: return {0.0f, 4.0f};
    case CharacterPart::Head: return {0.0f, 3.2f};
    case CharacterPart::Weapon: return {2.0f, 1.0f};
    case CharacterPart::Wings: return {-1.0f, 2.6f};
    case CharacterPart::Ring: case CharacterPart::Shadow: return {0.0f, 0.0f};
  }
  return {};
}

CharacterPartArt CharacterArt::Draw(const CharacterLook& look, CharacterPart part) {
  const Box box = PartBox(look.role, part);
  const float ppu = kPixelsPerUnit;
  const int width = static_cast<int>(std::ceil((box.maxX - box.minX) * ppu));
  const int height = static_cast<int>(std::ceil((box.maxY - box.minY) * ppu));
  // The pivot is a fraction of the box with y counted from the bottom: the warrior's weapon, from
  // -1.0 to 5.2, gets 1 / 6.2, about 0.16. The sketch below counts from the top instead and
  // therefore uses maxY.
  CharacterPartArt art{Bitmap(width, height), {-box.minX / (box.maxX - box.minX), -box.minY / (box.maxY - box.minY)}};
  Sketch s(art.pixels, {-box.minX * ppu, box.maxY * ppu}, ppu);
  // Without this the Nexus would get a human body and head. Its other parts take the common path
  // below.
  if (look.role == CharacterRole::Nexus && (part == CharacterPart::Body || part == CharacterPart::Head)) {
    DrawNexus(s, look, part);
    return art;
  }
  switch (part) {
    case CharacterPart::Body: DrawBody(s, look); break;
    case CharacterPart::Head: DrawHead(s, look); break;
    case CharacterPart::Weapon: DrawWeapon(s, look); break;
    case CharacterPart::Wings:
      if (look.wings) DrawWings(s, look);
      break;
    case CharacterPart::Ring:
      // A flat ellipse seen from above, in white so that the team colour tints it.
      for (int i = 0; i < 48; ++i) {
        // The outline is 48 straight pieces of 7.5 degrees each; k = 48 lands on k = 0 again and
        // closes it.
        const auto at = [](int k) {
          const float angle = static_cast<float>(k) * 6.2831853f / 48.0f;
          return Vector2{2.2f * std::cos(angle), 0.7f * std::sin(angle)};
        };
        s.Line(at(i), at(i + 1), 0.3f, Color::white);
      }
      break;
    case CharacterPart::Shadow:
      s.Raw().Ellipse(s.P(0.0f, 0.0f), {s.L(2.4f), s.L(0.75f)}, Color(0, 0, 0, 0.35f));
      break;
  }
  return art;
}

Bitmap CharacterArt::Portrait(const CharacterLook& look, int size) {
  Bitmap canvas(size, size);
  const float tall = Height(look.role) + 0.8f;
  // A height of 11.2 makes 12 units in all, so a size of 120 gives 10 pixels per unit and puts the
  // feet at (56, 116).
  const float ppu = static_cast<float>(size) / tall;
  // Parts drawn straight into the square, in the rig's draw order, at their rest positions.
  const Vector2 feet{static_cast<float>(size) * 0.5f - 0.4f * ppu, static_cast<float>(size) - 0.4f * ppu};
  const Vector2 body = RestOffset(look.role, CharacterPart::Body);
  // bone is in units from the feet with y up, the canvas in pixels with y down, hence the minus
  // and the 1 - pivot.y. Draw works at kPixelsPerUnit, so its art is scaled to fit this square.
  const auto place = [&](CharacterPart part, Vector2 bone) {
    const CharacterPartArt art = Draw(look, part);
    const float scale = ppu / kPixelsPerUnit;
    const float w = static_cast<float>(art.pixels.Width()) * scale;
    const float h = static_cast<float>(art.pixels.Height()) * scale;
    const float left = feet.x + bone.x * ppu - art.pivot.x * w;
    const float top = feet.y - bone.y * ppu - (1.0f - art.pivot.y) * h;
    Painter::Stamp(canvas, art.pixels, left, top, w, h);
  };
  if (look.role == CharacterRole::Nexus) {
    place(CharacterPart::Body, body);
    place(CharacterPart::Head, RestOffset(look.role, CharacterPart::Head));
    return canvas;
  }
  const auto child = [&](CharacterPart part) {
    const Vector2 offset = RestOffset(look.role, part);
    return Vector2{body.x + offset.x, body.y + offset.y};
  };
  // The order is the depth: wings behind the body, the weapon in front of everything.
  if (look.wings) place(CharacterPart::Wings, child(CharacterPart::Wings));
  place(CharacterPart::Body, body);
  place(CharacterPart::Head, child(CharacterPart::Head));
  place(CharacterPart::Weapon, child(CharacterPart::Weapon));
  return canvas;
}

}  // namespace eng
