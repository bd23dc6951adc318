#pragma once

#include <memory>

#include "platform/gfx/Renderer.h"
#include "platform/gfx/placeholder/ParticleSimulation.h"

namespace eng {

// A placeholder effect in the world: plays its preset each time it is enabled (a pooled effect
// starts over when it is taken again), on the game clock, drawn at its transform.
class ParticleEffect : public Renderer {
 public:
  void SetPreset(std::shared_ptr<const FxPreset> preset);
  const std::shared_ptr<const FxPreset>& Preset() const { return _simulation.Preset(); }
  void Play() { _simulation.Play(); }
  void Stop() { _simulation.Stop(); }
  bool IsAlive() const { return _simulation.IsAlive(); }
  // Runs the effect ahead by `seconds` at once (a pre-warmed effect, a still picture of it).
  void Simulate(float seconds);
  const ParticleSimulation& Simulation() const { return _simulation; }
  // Multiplies every particle's colour as it is drawn (white: as the preset has it).
  void SetTint(Color tint) { _tint = tint; }
  Color Tint() const { return _tint; }

  void Draw(RenderContext& context) override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  ParticleSimulation _simulation;
  Color _tint = Color::white;
};

}  // namespace eng
