#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/placeholder/FxLibrary.h"

namespace eng {

// The particles of one playing effect, in the effect's local space (or, for emitters marked
// world, in the space the caller maps them from). Plain data: the world and UI effect components
// own one each and draw its particles.
class ParticleSimulation {
 public:
  struct Particle {
    Vector3 position;  // local, or world for world emitters
    Vector3 velocity;
    float age = 0.0f;
    float life = 1.0f;
    float rotation = 0.0f;  // degrees
    float orbitAngle = 0.0f;
    float orbitRadius = 0.0f;
    int emitter = 0;
  };

  // Maps a point of the effect's local space to the space world particles live in.
  using ToWorld = std::function<Vector3(Vector3)>;

  void SetPreset(std::shared_ptr<const FxPreset> preset) { _preset = std::move(preset); }
  const std::shared_ptr<const FxPreset>& Preset() const { return _preset; }

  // Starts over: no particles, the start counts spawn on the next step.
  void Play();
  // No more particles are born; the living ones play out.
  void Stop() { _emitting = false; }
  void Clear();
  bool IsEmitting() const { return _emitting; }
  // Emitting, or particles still alive.
  bool IsAlive() const { return _emitting || !_particles.empty(); }

  void Update(float deltaTime, const ToWorld& toWorld);

  const std::vector<Particle>& Particles() const { return _particles; }
  // A particle's quad now, as offsets from its position: top-left, top-right, bottom-right,
  // bottom-left (the renderer's order), turned by its rotation.
  std::array<Vector3, 4> Corners(const Particle& p) const;
  // A particle's size and colour now.
  float SizeOf(const Particle& p) const;
  Color ColorOf(const Particle& p) const;

 private:
  void Spawn(int emitter, const ToWorld& toWorld);

  std::shared_ptr<const FxPreset> _preset;
  std::vector<Particle> _particles;
  std::vector<float> _carry;    // fractional particles owed per emitter
  std::vector<bool> _burst;     // start counts spawned per emitter
  float _time = 0.0f;
  bool _emitting = false;
};

}  // namespace eng
