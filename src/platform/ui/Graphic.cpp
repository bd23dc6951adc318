/*
 * Gives drawable components their shared geometry and colour work: finding the rectangle, testing
 * hits, shading vertices and turning local quads into output pixels. A derived Draw hands quads to
 * EmitQuad, which asks VertexColor for a colour at each corner.
 */
#include "platform/ui/Graphic.h"

#include <array>

#include "platform/ui/Gradient.h"

namespace eng {

RectTransform& Graphic::Rect() const {
  if (_rect == nullptr) {
    // Looked up once and cached, which is why a const method can fill the mutable pointer or even
    // add the component.
    _rect = GetComponent<RectTransform>();
    if (_rect == nullptr) _rect = &GetGameObject().AddComponent<RectTransform>();
  }
  return *_rect;
}

bool Graphic::HitTest(Vector2 screen, const Camera* camera) const { return Rect().ContainsScreenPoint(screen, camera); }

Color32 Graphic::VertexColor(const UIDrawContext& context, Vector2 local) const {
  Color c = BaseColor();
  c.a *= context.alpha;
  if (const Gradient* gradient = GetComponent<Gradient>(); gradient != nullptr && gradient->Enabled()) {
    const eng::Rect r = Rect().GetRect();
    // Measured over the whole rectangle, not the quad, so sliced pieces share one continuous
    // gradient: with yMin -50 and height 100, y = 0 gives 0.5. A flat rectangle uses the bottom
    // colour.
    const float t = r.height > 0.0f ? (local.y - r.yMin()) / r.height : 0.0f;
    c = c * gradient->At(t);
  }
  return c.ToColor32();
}

void Graphic::EmitQuad(UIDrawContext& context, const Texture* texture, const LocalQuad& q, BlendMode blend) const {
  const Transform& t = GetTransform();
  // Renderer order: top-left, top-right, bottom-right, bottom-left.
  static constexpr int kOrder[4] = {3, 2, 1, 0};
  std::array<Vertex, 4> v;
  for (int i = 0; i < 4; ++i) {
    const Vector2 p = q.position[kOrder[i]];
    const Vector2 px = context.render.ToPixels(t.TransformPoint(Vector3(p.x, p.y, 0.0f)));
    // Position and texture coordinate use the same reordered index, otherwise the picture would be
    // flipped or twisted.
    v[i] = Vertex{px.x, px.y, q.uv[kOrder[i]].x, q.uv[kOrder[i]].y, VertexColor(context, p)};
  }
  context.render.output.DrawQuad(texture, v, blend);
}

float Graphic::PixelsPerUnit(const UIDrawContext& context) const {
  const Transform& t = GetTransform();
  const Vector2 a = context.render.ToPixels(t.TransformPoint(Vector3(0.0f, 0.0f, 0.0f)));
  const Vector2 b = context.render.ToPixels(t.TransformPoint(Vector3(1.0f, 0.0f, 0.0f)));
  return Vector2::Distance(a, b);
}

}  // namespace eng
