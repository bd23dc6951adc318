/*
 * Folds the first active material's properties into one colour each frame and passes it to the
 * object's particle effect. The steps build on one running tint, so their order matters: rim, then
 * multiply, then addition. A missing property skips its step, and with no active material the tint
 * goes back to white.
 */
#include "battle/presentation/EffectShaderLook.h"

#include <algorithm>

#include "battle/presentation/EffectMaterials.h"
#include "platform/gfx/placeholder/ParticleEffect.h"

void EffectShaderLook::LateUpdate() {
  const EffectMaterials* materials = GetComponent<EffectMaterials>();
  const auto active = materials ? materials->ActiveMaterials() : std::vector<std::shared_ptr<const EffectMaterial>>{};
  eng::Color tint = eng::Color::white;
  if (!active.empty() && active.front()) {
    const EffectMaterial& material = *active.front();
    if (material.HasProperty("_RimColor")) {
      // The rim's alpha is only the blend weight: a red rim at alpha 0.5 turns white into (1, 0.5,
      // 0.5) and leaves the tint opaque.
      const eng::Color rim = material.GetColor("_RimColor");
      tint = eng::Color::Lerp(tint, rim.WithAlpha(1.0f), rim.a);
    }
    if (material.HasProperty("_MultiplyPower")) {
      const float power = std::clamp(material.GetFloat("_MultiplyPower"), 0.0f, 2.0f);
      tint = eng::Color(std::min(tint.r * power, 1.0f), std::min(tint.g * power, 1.0f), std::min(tint.b * power, 1.0f), tint.a);
    }
    if (material.HasProperty("_AdditionPower")) {
      // Each channel moves this share of the way to white, so 0.5 with 0.2 gives 0.6 and cannot
      // pass 1.
      const float add = std::clamp(material.GetFloat("_AdditionPower"), 0.0f, 1.0f);
      tint = eng::Color(tint.r + (1.0f - tint.r) * add, tint.g + (1.0f - tint.g) * add, tint.b + (1.0f - tint.b) * add, tint.a);
    }
    if (material.HasProperty("_DissolvePower")) {
      tint.a *= 1.0f - std::clamp(material.GetFloat("_DissolvePower"), 0.0f, 1.0f);
    }
  }
  _tint = tint;
  if (auto* effect = GetComponent<eng::ParticleEffect>()) effect->SetTint(tint);
}
