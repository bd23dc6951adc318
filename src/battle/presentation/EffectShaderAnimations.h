#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/presentation/AnimatedEffectShaderParameter.h"
#include "battle/presentation/EffectMaterial.h"

// The shader-parameter animations of the effect templates, from data/fx/shaders.json: each named
// template draws with a material of its own starting values and animates it with its configs,
// and its particles take the animated look (EffectShaderLook).
class EffectShaderAnimations {
 public:
  struct Entry {
    std::string name;  // the effect template's
    std::shared_ptr<const EffectMaterial> material;
    std::vector<AnimatedEffectShaderParameter::Config> configs;
  };

  // Throws std::runtime_error naming the template and the member at fault.
  static std::vector<Entry> Parse(std::string_view json);
  // Registers the named templates in Resources, each the placeholder effect of that name with
  // its animation, in place of the plain one. Throws when the file or an effect is missing.
  static void Install();
  static void Install(const std::vector<Entry>& entries);
};
