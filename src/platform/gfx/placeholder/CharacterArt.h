#pragma once

#include <string_view>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/math/Vector2.h"

namespace eng {

// The figures of placeholder characters. Values follow the heroes' roles; Nexus is the tower.
enum class CharacterRole { Warrior = 0, Assassin = 1, Speeder = 2, Ranger = 3, Tanker = 4, Artillery = 5, Nexus = 6 };

enum class CharacterPart { Body, Head, Weapon, Wings, Ring, Shadow };

// How one character looks: its figure and colours. A card key gives a stable variation of its
// role's colours, so two cards of one role still tell apart.
struct CharacterLook {
  CharacterRole role = CharacterRole::Warrior;
  Color primary;
  Color secondary;
  bool wings = false;

  static CharacterLook For(std::string_view key, CharacterRole role, bool air);
};

// One drawn part: its pixels and where its bone holds it.
struct CharacterPartArt {
  Bitmap pixels;
  Vector2 pivot;  // 0..1 from the bottom left, the sprite convention
};

// Parts are drawn in rig units (a figure stands about 10 units tall, feet at 0) at
// kPixelsPerUnit. The bone each part hangs on sits at RestOffset from its parent bone: body from
// the root (the feet), head, weapon and wings from the body, ring and shadow on the root.
class CharacterArt {
 public:
  static constexpr float kPixelsPerUnit = 24.0f;

  static CharacterPartArt Draw(const CharacterLook& look, CharacterPart part);
  static Vector2 RestOffset(CharacterRole role, CharacterPart part);
  // The whole figure in its rest pose, fitted into a square (card art, icons).
  static Bitmap Portrait(const CharacterLook& look, int size);
  // The height of the figure in rig units, from the feet to the top of the head (or tower).
  static float Height(CharacterRole role);
  // A role's name in lower case ("warrior", ..., "nexus"); none for a value outside the enum.
  static std::string_view RoleName(CharacterRole role);
};

}  // namespace eng
