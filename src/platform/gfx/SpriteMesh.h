#pragma once

#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Sprite.h"

namespace eng {

// A quad of a sprite in some local space: corners bottom-left, bottom-right, top-right, top-left
// with their texture coordinates.
struct LocalQuad {
  Vector2 position[4];
  Vector2 uv[4];
};

// How sprites are cut into quads, for world sprites and UI images alike.
class SpriteMesh {
 public:
  // The whole sprite stretched over rect.
  static LocalQuad Simple(const Sprite& sprite, const Rect& rect);
  // Nine quads: corners kept at `scale` (local units per sprite pixel), edges and centre stretched;
  // borders shrink evenly when the rect is smaller than they are. Empty quads are left out.
  static std::vector<LocalQuad> Sliced(const Sprite& sprite, const Rect& rect, float scale);
  // A part of the sprite shown left to right: the rect and the texture cut at `fill` (0..1).
  static LocalQuad FillHorizontal(const Sprite* sprite, const Rect& rect, float fill, bool fromRight);
  static LocalQuad FillVertical(const Sprite* sprite, const Rect& rect, float fill, bool fromTop);
};

}  // namespace eng
