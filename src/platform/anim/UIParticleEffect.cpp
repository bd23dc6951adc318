/*
 * Plays a particle simulation inside a UI graphic and draws its visible particles as textured
 * quads. SetPreset loads the simulation, Update advances it by the scaled frame time, and Draw
 * reads the resulting particles without changing them. The template registration at the end builds
 * such an effect, or a world one, from a preset found by name.
 */
#include "platform/anim/UIParticleEffect.h"

#include <array>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/gfx/placeholder/ParticleEffect.h"

namespace eng {

void UIParticleEffect::SetPreset(std::shared_ptr<const FxPreset> preset) {
  _simulation.SetPreset(std::move(preset));
  // While the component is inactive only the preset is stored; OnEnable starts the simulation
  // later.
  if (IsActiveAndEnabled()) _simulation.Play();
}

void UIParticleEffect::Update() {
  const Transform& t = GetTransform();
  _simulation.Update(Time::DeltaTime(), [&t](Vector3 local) { return t.TransformPoint(local); });
}

void UIParticleEffect::Draw(UIDrawContext& context) {
  const std::shared_ptr<const FxPreset>& preset = _simulation.Preset();
  if (!preset) return;
  const Transform& t = GetTransform();
  static constexpr float kU[4] = {0, 1, 1, 0};
  static constexpr float kV[4] = {0, 0, 1, 1};
  for (const ParticleSimulation::Particle& p : _simulation.Particles()) {
    const FxEmitter& e = preset->emitters[static_cast<std::size_t>(p.emitter)];
    const Color color = _simulation.ColorOf(p);
    if (color.a <= 0.0f) continue;
    const std::array<Vector3, 4> corners = _simulation.Corners(p);
    std::array<Vertex, 4> quad;
    for (std::size_t i = 0; i < 4; ++i) {
      const Vector3 local = p.position + corners[i];
      // Particles of a world emitter are already in world space and stay put when the rectangle
      // moves. Others are mapped through the transform after the corner offset is added, so the
      // whole quad follows the rectangle's rotation and scale.
      const Vector3 at = e.world ? local : t.TransformPoint(local);
      const Vector2 px = context.render.ToPixels(at);
      const Color tint = Color::FromColor32(VertexColor(context, {local.x, local.y})) * color;
      quad[i] = Vertex{px.x, px.y, kU[i], kV[i], tint.ToColor32()};
    }
    context.render.output.DrawQuad(FxLibrary::ShapeTexture(e.shape).get(), quad, e.blend);
  }
}

void EffectTemplates::Register(const FxLibrary& library) {
  // The library is captured by reference and must outlive the registration. The preset is captured
  // by shared pointer, so a template already made keeps its own. An unknown name gives nullptr.
  Resources::RegisterPrefix<Template>("Fx/", [&library](std::string_view name) -> std::shared_ptr<Template> {
    std::shared_ptr<const FxPreset> preset = library.Find(name);
    if (!preset) return nullptr;
    return std::make_shared<Template>(std::string(name), [preset](GameObject& root) {
      if (preset->ui) {
        root.AddComponent<UIParticleEffect>().SetPreset(preset);
      } else {
        auto& effect = root.AddComponent<ParticleEffect>();
        effect.SetSortingLayerName("Effect");
        effect.SetPreset(preset);
      }
    });
  });
}

}  // namespace eng
