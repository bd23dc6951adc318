#pragma once

#include <memory>

#include "platform/gfx/placeholder/ParticleSimulation.h"
#include "platform/ui/Graphic.h"

namespace eng {

// A placeholder effect inside a canvas (card frames, rewards): the world effect's particles in the
// rectangle's local units, tinted by the graphic's colour and the groups above it.
class UIParticleEffect : public Graphic {
 public:
  UIParticleEffect() { SetRaycastTarget(false); }

  void SetPreset(std::shared_ptr<const FxPreset> preset);
  const std::shared_ptr<const FxPreset>& Preset() const { return _simulation.Preset(); }
  void Play() { _simulation.Play(); }
  void Stop() { _simulation.Stop(); }
  bool IsAlive() const { return _simulation.IsAlive(); }
  const ParticleSimulation& Simulation() const { return _simulation; }

  void Draw(UIDrawContext& context) override;

 protected:
  void OnEnable() override { _simulation.Play(); }
  void Update() override;

 private:
  ParticleSimulation _simulation;
};

// Serves "Fx/<name>" templates from the running engine's resources for every preset of the
// library: a world effect on the sorting layer "Effect", or a UI effect for presets marked ui.
class EffectTemplates {
 public:
  static void Register(const FxLibrary& library = FxLibrary::Instance());
};

}  // namespace eng
