/*
 * Cuts a sprite into quads in a local space where y points up, pairing each corner with its
 * texture coordinate. Simple gives one quad, Sliced up to nine, and the two fill methods one quad
 * cut at a fraction. Texture coordinates come from Sprite::Uv, which turns the y direction over,
 * so the callers here can count from the bottom left throughout.
 */
#include "platform/gfx/SpriteMesh.h"

#include <algorithm>

namespace eng {

namespace {

LocalQuad Quad(float x0, float y0, float x1, float y1, Vector2 uv0, Vector2 uv1) {
  // uv0 is the bottom-left texture coordinate, uv1 the top-right one.
  return LocalQuad{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}}};
}

// Takes fractions of the sprite from its bottom left. Without a sprite the whole 0..1 texture
// range is used, with v turned over to match: fy 0 gives v 1.
Vector2 WholeUv(const Sprite* sprite, float fx, float fy) {
  if (sprite == nullptr) return {fx, 1.0f - fy};
  return sprite->Uv(fx * sprite->TextureRect().width, fy * sprite->TextureRect().height);
}

}  // namespace

LocalQuad SpriteMesh::Simple(const Sprite& sprite, const Rect& r) {
  return Quad(r.xMin(), r.yMin(), r.xMax(), r.yMax(), WholeUv(&sprite, 0, 0), WholeUv(&sprite, 1, 1));
}

std::vector<LocalQuad> SpriteMesh::Sliced(const Sprite& sprite, const Rect& r, float scale) {
  const SpriteBorder& b = sprite.Border();
  const float sw = sprite.TextureRect().width;
  const float sh = sprite.TextureRect().height;
  float left = b.left * scale;
  float right = b.right * scale;
  float bottom = b.bottom * scale;
  float top = b.top * scale;
  // A negative size counts as zero here, which shrinks the borders to nothing; the test in the
  // loop then leaves out every quad.
  const float w = std::max(0.0f, r.width);
  const float h = std::max(0.0f, r.height);
  if (left + right > w && left + right > 0.0f) {
    // Both borders shrink by one factor and keep their ratio: 30 and 10 in a width of 20 become 15
    // and 5, and the middle column vanishes.
    const float k = w / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > h && bottom + top > 0.0f) {
    const float k = h / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
  // Texture cuts use the unscaled borders in sprite pixels, so a shrunken corner still shows all
  // of its art, only smaller.
  const float us[4] = {0.0f, b.left, sw - b.right, sw};
  const float vs[4] = {0.0f, b.bottom, sh - b.top, sh};
  std::vector<LocalQuad> quads;
  quads.reserve(9);
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
      quads.push_back(Quad(xs[i], ys[j], xs[i + 1], ys[j + 1], sprite.Uv(us[i], vs[j]), sprite.Uv(us[i + 1], vs[j + 1])));
    }
  }
  return quads;
}

LocalQuad SpriteMesh::FillHorizontal(const Sprite* sprite, const Rect& r, float fill, bool fromRight) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  // The same two fractions cut the rectangle and the texture, so the art is revealed rather than
  // squeezed. A fill of 0.25 from the right gives 0.75 to 1. A fill of 0 still returns a quad, of
  // no width.
  const float a = fromRight ? 1.0f - fill : 0.0f;
  const float b = fromRight ? 1.0f : fill;
  return Quad(r.xMin() + r.width * a, r.yMin(), r.xMin() + r.width * b, r.yMax(), WholeUv(sprite, a, 0),
              WholeUv(sprite, b, 1));
}

LocalQuad SpriteMesh::FillVertical(const Sprite* sprite, const Rect& r, float fill, bool fromTop) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  // Counted from the bottom: a fill of 0.25 covers 0 to 0.25, or 0.75 to 1 when it starts at the
  // top.
  const float a = fromTop ? 1.0f - fill : 0.0f;
  const float b = fromTop ? 1.0f : fill;
  return Quad(r.xMin(), r.yMin() + r.height * a, r.xMax(), r.yMin() + r.height * b, WholeUv(sprite, 0, a),
              WholeUv(sprite, 1, b));
}

}  // namespace eng
