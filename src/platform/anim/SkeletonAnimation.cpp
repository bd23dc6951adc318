/*
 * Plays and draws a rig placed in the world. LateUpdate moves the skeleton by the frame's delta
 * time; Draw then carries its quads through the object's transform into pixels and hands them to
 * the renderer. Until Initialize receives data there is no skeleton, and the other methods do
 * nothing or return a fallback.
 */
#include "platform/anim/SkeletonAnimation.h"

#include <array>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace eng {

// A second call destroys the previous skeleton, so pointers taken from GetSkeleton before it no
// longer hold. Null data leaves the component without one.
void SkeletonAnimation::Initialize(std::shared_ptr<const RigData> data) {
  _skeleton = data ? std::make_unique<Skeleton>(std::move(data)) : nullptr;
}

std::shared_ptr<const RigData> SkeletonAnimation::Data() const { return _skeleton ? _skeleton->Data() : nullptr; }

Vector3 SkeletonAnimation::BoneWorldPosition(std::string_view bone) const {
  const Transform& t = GetTransform();
  if (!_skeleton || !_skeleton->HasBone(bone)) return t.Position();
  const Vector2 p = _skeleton->BonePosition(bone);
  return t.TransformPoint({p.x, p.y, 0.0f});
}

void SkeletonAnimation::LateUpdate() {
  if (_skeleton) _skeleton->Update(Time::DeltaTime());
}

void SkeletonAnimation::Draw(RenderContext& context) {
  if (!_skeleton) return;
  const Transform& t = GetTransform();
  const Color black = _skeleton->BlackColor();
  // Alpha plays no part here: a black colour with full alpha still skips the second pass.
  const bool additive = black.r > 0.0f || black.g > 0.0f || black.b > 0.0f;
  for (const SkeletonQuad& quad : _skeleton->Quads()) {
    // Renderer order: top-left, top-right, bottom-right, bottom-left.
    static constexpr int kOrder[4] = {3, 2, 1, 0};
    std::array<Vertex, 4> v;
    const Color32 tint = quad.color.ToColor32();
    for (int i = 0; i < 4; ++i) {
      const Vector2 corner = quad.corners[kOrder[i]];
      const Vector2 px = context.ToPixels(t.TransformPoint({corner.x, corner.y, 0.0f}));
      v[static_cast<std::size_t>(i)] = Vertex{px.x, px.y, quad.uv[kOrder[i]].x, quad.uv[kOrder[i]].y, tint};
    }
    context.output.DrawQuad(quad.texture, v, BlendMode::Alpha);
    if (additive && quad.texture != nullptr) {
      // Uses the part's own alpha, so the flash fades together with the part.
      const Color32 add = Color(black.r, black.g, black.b, quad.color.a).ToColor32();
      for (Vertex& vertex : v) vertex.color = add;
      context.output.DrawQuad(quad.texture->Silhouette().get(), v, BlendMode::Additive);
    }
  }
}

}  // namespace eng
