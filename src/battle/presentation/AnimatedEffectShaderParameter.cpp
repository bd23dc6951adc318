/*
 * Drives shader parameters from curves: each frame Step advances the configs by the frame time,
 * and each turns its elapsed seconds into a 0 to 1 position on its curve and writes the value
 * found there to the materials. Awake installs the copies that all configs share, so it must run
 * before a write can reach anything. OnEnable writes once with a step of zero, so the values are
 * in place before the first timed step.
 */
#include "battle/presentation/AnimatedEffectShaderParameter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "battle/presentation/EffectMaterial.h"
#include "battle/presentation/EffectMaterials.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

using Self = AnimatedEffectShaderParameter;

// The four UV types of a texture share one property name and differ only in the component they
// write.
Self::Parameter Self::Describe(ParameterType type) {
  switch (type) {
    case ParameterType::MainUVTileX: return {"_MainTex", ValueType::UVScaleX};
    case ParameterType::MainUVTileY: return {"_MainTex", ValueType::UVScaleY};
    case ParameterType::MainUVOffsetX: return {"_MainTex", ValueType::UVOffsetX};
    case ParameterType::MainUVOffsetY: return {"_MainTex", ValueType::UVOffsetY};
    case ParameterType::MultiplyPower: return {"_MultiplyPower", ValueType::Float};
    case ParameterType::MultiplyUVTileX: return {"_MultiplyTex", ValueType::UVScaleX};
    case ParameterType::MultiplyUVTileY: return {"_MultiplyTex", ValueType::UVScaleY};
    case ParameterType::MultiplyUVOffsetX: return {"_MultiplyTex", ValueType::UVOffsetX};
    case ParameterType::MultiplyUVOffsetY: return {"_MultiplyTex", ValueType::UVOffsetY};
    case ParameterType::AdditionPower: return {"_AdditionPower", ValueType::Float};
    case ParameterType::AdditionUVTileX: return {"_AdditionTex", ValueType::UVScaleX};
    case ParameterType::AdditionUVTileY: return {"_AdditionTex", ValueType::UVScaleY};
    case ParameterType::AdditionUVOffsetX: return {"_AdditionTex", ValueType::UVOffsetX};
    case ParameterType::AdditionUVOffsetY: return {"_AdditionTex", ValueType::UVOffsetY};
    case ParameterType::RimColor: return {"_RimColor", ValueType::Color};
    case ParameterType::RimPower: return {"_RimIntensity", ValueType::Float};
    case ParameterType::RimOffset: return {"_RimOffset", ValueType::Float};
    case ParameterType::DissolveColor: return {"_DissolveColor", ValueType::Color};
    case ParameterType::DissolvePower: return {"_DissolvePower", ValueType::Float};
    case ParameterType::DissolveUVTileX: return {"_DissolveTex", ValueType::UVScaleX};
    case ParameterType::DissolveUVTileY: return {"_DissolveTex", ValueType::UVScaleY};
    case ParameterType::DissolveUVOffsetX: return {"_DissolveTex", ValueType::UVOffsetX};
    case ParameterType::DissolveUVOffsetY: return {"_DissolveTex", ValueType::UVOffsetY};
    case ParameterType::DissolveThickness: return {"_DissolveThickness", ValueType::Float};
    case ParameterType::None: break;
  }
  throw std::logic_error("shader parameter " + std::to_string(static_cast<int>(type)) + " is not implemented");
}

void Self::Config::Update(float step, const std::vector<std::shared_ptr<EffectMaterial>>& materials) {
  if (!_keysCached) {
    // Read once: keys added after the first update do not change the time span used below.
    _cachedKeys = floatCurve.Keys();
    _keysCached = true;
  }
  if (_cachedKeys.size() < 2) return;
  _elapsed += step;
  const float first = _cachedKeys.front().time;
  const float last = _cachedKeys.back().time;
  // Maps the pass onto the key times: with keys from 1 to 3, a pass of 0.25 reads the curve at
  // 1.5.
  const float value = floatCurve.Evaluate(first + (last - first) * NormalizedTime());
  for (const std::shared_ptr<EffectMaterial>& material : materials) {
    if (material) Write(value, *material);
  }
}

// The delay is not taken off the time: when it ends the curve goes on from startDelay / duration.
float Self::Config::NormalizedTime() const {
  // With startDelay 0.5 and duration 2 this stays at 0 until 0.5 s, then jumps to 0.25.
  if (_elapsed < startDelay) return 0.0f;
  // A pass of no length is over at once.
  const float x = duration > 0.0f ? _elapsed / duration : 1.0f;
  switch (loopType) {
    // Keeps the fraction, so 2.25 passes give 0.25. A whole number of passes gives 0, and so does
    // a duration of zero.
    case LoopType::Repeat: return x - std::floor(x);
    case LoopType::PingPong: {
      // Counted from zero, even passes run forward and odd ones back: 1.25 gives 0.75, and 2.25
      // gives 0.25.
      const float bounce = std::fmod(x, 2.0f);
      return bounce <= 1.0f ? bounce : 2.0f - bounce;
    }
    case LoopType::Once: break;
  }
  // After its single pass the curve is held at the last key.
  return std::min(x, 1.0f);
}

void Self::Config::Write(float value, EffectMaterial& material) const {
  const Parameter parameter = Describe(type);
  switch (parameter.valueType) {
    case ValueType::Float: material.SetFloat(parameter.property, value); return;
    case ValueType::Color:
      // Clamped because a curve can overshoot, while the two colors are the ends of the range.
      material.SetColor(parameter.property, eng::Color::Lerp(startColor, endColor, std::clamp(value, 0.0f, 1.0f)));
      return;
    case ValueType::UVScaleX:
    case ValueType::UVScaleY: {
      // Read back first, so the other axis keeps its value, which another config may have written.
      eng::Vector2 scale = material.GetTextureScale(parameter.property);
      (parameter.valueType == ValueType::UVScaleX ? scale.x : scale.y) = value;
      material.SetTextureScale(parameter.property, scale);
      return;
    }
    case ValueType::UVOffsetX:
    case ValueType::UVOffsetY: {
      eng::Vector2 offset = material.GetTextureOffset(parameter.property);
      (parameter.valueType == ValueType::UVOffsetX ? offset.x : offset.y) = value;
      material.SetTextureOffset(parameter.property, offset);
      return;
    }
  }
}

void Self::Awake() {
  if (auto* renderer = GetComponent<EffectMaterials>()) {
    // The same list goes to the renderer and stays here, so that writes land on the materials in
    // use.
    _cachedMaterials = renderer->CopyMaterials();
    renderer->UseMaterials(_cachedMaterials);
  }
}

void Self::OnEnable() {
  for (Config& config : configs) {
    // A NoReset config goes on from the time it had reached before.
    if (config.resetType == ResetType::OnEnable) config.ResetTime();
    config.Update(0.0f, _cachedMaterials);
  }
}

void Self::Update() { Step(eng::Time::DeltaTime()); }

void Self::Step(float step) {
  for (Config& config : configs) config.Update(step, _cachedMaterials);
}

void Self::OnDestroy() {
  // The renderer gets an empty list before the copies held here are released.
  if (auto* renderer = GetComponent<EffectMaterials>()) renderer->UseMaterials({});
  _cachedMaterials.clear();
}
