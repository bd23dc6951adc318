/*
 * Draws the texture over the rectangle as one quad for each texture repeat that the uv rectangle
 * touches. The loops cut the uv range at whole numbers, and toX and toY map each piece back to its
 * place in the rectangle.
 */
#include "platform/ui/RawImage.h"

#include <cmath>

namespace eng {

void RawImage::Draw(UIDrawContext& context) {
  const eng::Rect r = Rect().GetRect();
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  const Texture* texture = _texture.get();
  const eng::Rect uv = _uvRect;
  // The mapping below divides by the uv size. One test on the sum is enough, since a single NaN or
  // infinity makes it non-finite.
  if (uv.width == 0.0f || uv.height == 0.0f || !std::isfinite(uv.x + uv.y + uv.width + uv.height)) return;
  // The renderer cannot wrap textures: cut the rectangle at every whole texture repeat.
  const float u0 = std::fmin(uv.xMin(), uv.xMax());
  const float u1 = std::fmax(uv.xMin(), uv.xMax());
  const float v0 = std::fmin(uv.yMin(), uv.yMax());
  const float v1 = std::fmax(uv.yMin(), uv.yMax());
  // The small offset stops an edge on a whole number from counting another tile: 0 to 1 is one
  // tile, 0.5 to 2.5 is three.
  const float tilesX = std::floor(u1 - 1e-6f) - std::floor(u0) + 1.0f;
  const float tilesY = std::floor(v1 - 1e-6f) - std::floor(v0) + 1.0f;
  if (tilesX * tilesY > 4096.0f) return;  // a runaway repeat count would stall the frame
  const auto toX = [&](float u) { return r.xMin() + (u - uv.xMin()) / uv.width * r.width; };
  const auto toY = [&](float v) { return r.yMin() + (v - uv.yMin()) / uv.height * r.height; };
  for (float cy = std::floor(v0); cy < v1; cy += 1.0f) {
    const float a = std::fmax(v0, cy);
    const float b = std::fmin(v1, cy + 1.0f);
    if (b <= a) continue;
    for (float cx = std::floor(u0); cx < u1; cx += 1.0f) {
      const float c = std::fmax(u0, cx);
      const float d = std::fmin(u1, cx + 1.0f);
      if (d <= c) continue;
      LocalQuad q;
      // Subtracting the tile's origin brings a piece back into 0..1: 2 to 2.5 samples 0 to 0.5.
      const float x0 = toX(c), x1 = toX(d), y0 = toY(a), y1 = toY(b);
      // Texture v runs top-down.
      const float tu0 = c - cx, tu1 = d - cx, tv0 = 1.0f - (a - cy), tv1 = 1.0f - (b - cy);
      q.position[0] = {x0, y0};
      q.position[1] = {x1, y0};
      q.position[2] = {x1, y1};
      q.position[3] = {x0, y1};
      q.uv[0] = {tu0, tv0};
      q.uv[1] = {tu1, tv0};
      q.uv[2] = {tu1, tv1};
      q.uv[3] = {tu0, tv1};
      EmitQuad(context, texture, q);
    }
  }
}

}  // namespace eng
