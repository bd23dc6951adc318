/*
 * Draws a rig as a UI graphic. LateUpdate advances the skeleton, and Draw scales its quads into
 * the layout rectangle before the object's transform takes them to pixels. The skeleton's black
 * colour is not read here, so there is one alpha pass per quad.
 */
#include "platform/anim/SkeletonGraphic.h"

#include <algorithm>
#include <array>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace eng {

void SkeletonGraphic::Initialize(std::shared_ptr<const RigData> data) {
  _skeleton = data ? std::make_unique<Skeleton>(std::move(data)) : nullptr;
}

std::shared_ptr<const RigData> SkeletonGraphic::Data() const { return _skeleton ? _skeleton->Data() : nullptr; }

void SkeletonGraphic::LateUpdate() {
  if (_skeleton) _skeleton->Update(Time::DeltaTime());
}

void SkeletonGraphic::Draw(UIDrawContext& context) {
  if (!_skeleton) return;
  const RigData& rig = *_skeleton->Data();
  const eng::Rect rect = Rect().GetRect();
  // Guards the divisions below and skips rectangles without an area.
  if (rig.width <= 0.0f || rig.height <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
  // The smaller ratio keeps the proportions: a 200 x 400 rig in a 100 x 100 rectangle gets
  // min(0.5, 0.25) = 0.25 and covers 50 x 100.
  const float scale = std::min(rect.width / rig.width, rect.height / rig.height);
  const Vector2 feet{rect.x + rect.width * 0.5f, rect.y};
  const Transform& t = GetTransform();
  for (const SkeletonQuad& quad : _skeleton->Quads()) {
    static constexpr int kOrder[4] = {3, 2, 1, 0};
    std::array<Vertex, 4> v;
    for (int i = 0; i < 4; ++i) {
      const Vector2 corner = quad.corners[kOrder[i]];
      const Vector2 local{feet.x + corner.x * scale, feet.y + corner.y * scale};
      const Vector2 px = context.render.ToPixels(t.TransformPoint({local.x, local.y, 0.0f}));
      // Asked at each corner's position in the rectangle, not once per quad.
      const Color base = Color::FromColor32(VertexColor(context, local));
      v[static_cast<std::size_t>(i)] = Vertex{px.x, px.y, quad.uv[kOrder[i]].x, quad.uv[kOrder[i]].y, (base * quad.color).ToColor32()};
    }
    context.render.output.DrawQuad(quad.texture, v, BlendMode::Alpha);
  }
}

}  // namespace eng
