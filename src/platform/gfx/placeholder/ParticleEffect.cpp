#include "platform/gfx/placeholder/ParticleEffect.h"

#include <algorithm>
#include <array>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace eng {

void ParticleEffect::SetPreset(std::shared_ptr<const FxPreset> preset) {
  _simulation.SetPreset(std::move(preset));
  if (IsActiveAndEnabled()) _simulation.Play();
}

void ParticleEffect::OnEnable() {
  Renderer::OnEnable();
  _simulation.Play();
}

void ParticleEffect::Update() { Simulate(Time::DeltaTime()); }

void ParticleEffect::Simulate(float seconds) {
  const Transform& t = GetTransform();
  // In steps of a frame, so rates and motion come out as they would have played.
  for (float left = seconds; left > 0.0f; left -= 1.0f / 60.0f) {
    _simulation.Update(std::min(left, 1.0f / 60.0f), [&t](Vector3 local) { return t.TransformPoint(local); });
  }
}

void ParticleEffect::Draw(RenderContext& context) {
  const std::shared_ptr<const FxPreset>& preset = _simulation.Preset();
  if (!preset) return;
  const Transform& t = GetTransform();
  const float scale = t.LossyScale().x;
  for (const ParticleSimulation::Particle& p : _simulation.Particles()) {
    const FxEmitter& e = preset->emitters[static_cast<std::size_t>(p.emitter)];
    const Color color = _simulation.ColorOf(p) * _tint;
    if (color.a <= 0.0f) continue;
    const std::array<Vector3, 4> corners = _simulation.Corners(p);
    static constexpr float kU[4] = {0, 1, 1, 0};
    static constexpr float kV[4] = {0, 0, 1, 1};
    const Color32 c = color.ToColor32();
    std::array<Vertex, 4> quad;
    for (std::size_t i = 0; i < 4; ++i) {
      // A world particle was born in the world and keeps its size in it; a local one goes through
      // the transform with its corners, so the effect scales and turns with its object.
      const Vector3 at = e.world ? p.position + corners[i] * scale : t.TransformPoint(p.position + corners[i]);
      const Vector2 px = context.ToPixels(at);
      quad[i] = Vertex{px.x, px.y, kU[i], kV[i], c};
    }
    context.output.DrawQuad(FxLibrary::ShapeTexture(e.shape).get(), quad, e.blend);
  }
}

}  // namespace eng
