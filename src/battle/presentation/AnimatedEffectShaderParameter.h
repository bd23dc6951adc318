#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "battle/presentation/FloatCurve.h"
#include "platform/engine/Component.h"
#include "platform/gfx/Color.h"

class EffectMaterial;

// Animates shader parameters of the effect on its object over time, each along a curve: the
// effect's own copies of its materials take the values, so the shared materials stay as authored.
class AnimatedEffectShaderParameter final : public eng::Component {
 public:
  enum class LoopType : int { Once = 0, Repeat = 1, PingPong = 2 };
  enum class ResetType : int { NoReset = 0, OnEnable = 1 };
  // How a parameter is written.
  enum class ValueType : int { Float = 0, Color = 1, UVScaleX = 2, UVScaleY = 3, UVOffsetX = 4, UVOffsetY = 5 };
  enum class ParameterType : int {
    None = 0,
    MainUVTileX = 20,
    MainUVTileY = 21,
    MainUVOffsetX = 22,
    MainUVOffsetY = 23,
    MultiplyPower = 50,
    MultiplyUVTileX = 51,
    MultiplyUVTileY = 52,
    MultiplyUVOffsetX = 53,
    MultiplyUVOffsetY = 54,
    AdditionPower = 100,
    AdditionUVTileX = 101,
    AdditionUVTileY = 102,
    AdditionUVOffsetX = 103,
    AdditionUVOffsetY = 104,
    RimColor = 200,
    RimPower = 201,
    RimOffset = 202,
    DissolveColor = 300,
    DissolvePower = 301,
    DissolveUVTileX = 302,
    DissolveUVTileY = 303,
    DissolveUVOffsetX = 304,
    DissolveUVOffsetY = 305,
    DissolveThickness = 306,
  };
  struct Parameter {
    std::string_view property;
    ValueType valueType;
  };
  // The shader property a parameter writes and how; std::logic_error (not implemented) for None
  // and values outside the enumeration.
  static Parameter Describe(ParameterType type);

  // One animated parameter.
  class Config {
   public:
    ParameterType type = ParameterType::None;
    float startDelay = 0.0f;  // s: until then the curve is read at its first key
    float duration = 1.0f;    // s: one pass over the curve
    LoopType loopType = LoopType::Once;
    ResetType resetType = ResetType::OnEnable;
    FloatCurve floatCurve;
    eng::Color startColor = eng::Color::black;
    eng::Color endColor = eng::Color::white;

    // Advances by `step` seconds and writes the value to every material; a curve of fewer than two
    // keys writes nothing and does not advance.
    void Update(float step, const std::vector<std::shared_ptr<EffectMaterial>>& materials);
    void ResetTime() { _elapsed = 0.0f; }
    float Elapsed() const { return _elapsed; }

   private:
    float NormalizedTime() const;
    void Write(float value, EffectMaterial& material) const;

    float _elapsed = 0.0f;
    std::vector<Keyframe> _cachedKeys;
    bool _keysCached = false;
  };

  std::vector<Config> configs;

  // The copies the values go to; none without an effect renderer on the object.
  const std::vector<std::shared_ptr<EffectMaterial>>& Materials() const { return _cachedMaterials; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Step(float step);

  std::vector<std::shared_ptr<EffectMaterial>> _cachedMaterials;
};
