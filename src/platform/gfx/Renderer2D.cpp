/*
 * Draws an axis-aligned rectangle as one quad over the whole texture, listing the corners
 * clockwise from the top left as DrawQuad expects.
 */
#include "platform/gfx/Renderer2D.h"

#include <array>

namespace eng {

void Renderer2D::DrawRect(const Texture* texture, float x, float y, float width, float height, Color32 color,
                          BlendMode blend) {
  const std::array<Vertex, 4> corners{{
      {x, y, 0.0f, 0.0f, color},
      {x + width, y, 1.0f, 0.0f, color},
      {x + width, y + height, 1.0f, 1.0f, color},
      {x, y + height, 0.0f, 1.0f, color},
  }};
  DrawQuad(texture, corners, blend);
}

}  // namespace eng
