/*
 * Draws one sprite by cutting it into local quads around its pivot, mirroring and transforming
 * their corners to pixels, and sending them to the context's output. Each quad is drawn with alpha
 * blending in the tint, then a second time additively when an additive colour is set. Nothing is
 * drawn without a sprite or at zero alpha.
 */
#include "platform/gfx/SpriteRenderer.h"

#include <array>

#include "platform/gfx/SpriteMesh.h"

namespace eng {

Vector2 SpriteRenderer::Size() const {
  if (_drawMode == SpriteDrawMode::Sliced || !_sprite) return _size;
  return _sprite->Size();
}

void SpriteRenderer::Draw(RenderContext& context) {
  if (!_sprite || _color.a <= 0.0f) return;
  const Vector2 size = Size();
  const Vector2 pivot = _sprite->Pivot();
  // Places the pivot at the local origin: size 2 by 1 with pivot (0.5, 0) spans x from -1 to 1 and
  // y from 0 to 1. The flips below therefore mirror about the pivot.
  const Rect local(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
  std::vector<LocalQuad> quads;
  if (_drawMode == SpriteDrawMode::Sliced && !_sprite->Border().IsZero()) {
    // Converts border pixels to world units: 20 pixels at 100 per unit are 0.2. Without borders a
    // sliced sprite is one quad stretched to the same size.
    quads = SpriteMesh::Sliced(*_sprite, local, 1.0f / _sprite->PixelsPerUnit());
  } else {
    quads.push_back(SpriteMesh::Simple(*_sprite, local));
  }
  const Transform& t = GetTransform();
  const Color32 tint = _color.ToColor32();
  const bool additive = _additive.r > 0.0f || _additive.g > 0.0f || _additive.b > 0.0f;
  // Takes its alpha from the main colour, so the added light fades together with the sprite.
  const Color32 add = Color(_additive.r, _additive.g, _additive.b, _color.a).ToColor32();
  for (const LocalQuad& q : quads) {
    // Vertex order of the renderer: top-left, top-right, bottom-right, bottom-left.
    static constexpr int kOrder[4] = {3, 2, 1, 0};
    std::array<Vertex, 4> v;
    for (int i = 0; i < 4; ++i) {
      Vector2 p = q.position[kOrder[i]];
      // Only the position is negated while the texture coordinate stays, which is what mirrors the
      // art.
      if (_flipX) p.x = -p.x;
      if (_flipY) p.y = -p.y;
      const Vector2 px = context.ToPixels(t.TransformPoint(Vector3(p.x, p.y, 0.0f)));
      v[i] = Vertex{px.x, px.y, q.uv[kOrder[i]].x, q.uv[kOrder[i]].y, tint};
    }
    context.output.DrawQuad(_sprite->GetTexture().get(), v, BlendMode::Alpha);
    if (additive) {
      // Reuses the corners with a new colour, so this must follow the first draw.
      for (Vertex& vertex : v) vertex.color = add;
      context.output.DrawQuad(_sprite->GetTexture()->Silhouette().get(), v, BlendMode::Additive);
    }
  }
}

}  // namespace eng
