#pragma once

#include "platform/engine/Component.h"
#include "platform/gfx/Color.h"

// What the placeholder particles make of the effect shader's animated parameters: the rim colour
// tints them by its alpha, the multiply power scales and the addition power brightens their
// colour, and the dissolve power fades them out.
class EffectShaderLook final : public eng::Component {
 public:
  eng::Color Tint() const { return _tint; }

 protected:
  void LateUpdate() override;

 private:
  eng::Color _tint = eng::Color::white;
};
