/*
 * Ages and moves a preset's particles, and derives their quads, sizes and colours from age over
 * life. Play sizes the per-emitter counters that Update indexes, so it has to run after a change
 * of preset and before the next Update. Update spawns what is due, moves the whole list, newborns
 * included, then drops the expired.
 */
#include "platform/gfx/placeholder/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/math/Mathf.h"

namespace eng {

namespace {

// Spawn ignores births beyond this many live particles; Update still counts them as paid, so they
// are not made up later.
constexpr std::size_t kMaxParticles = 2000;

float Between(Vector2 range) { return range.x == range.y ? range.x : Random::General().Range(range.x, range.y); }

}  // namespace

void ParticleSimulation::Play() {
  _particles.clear();
  _time = 0.0f;
  _emitting = _preset != nullptr;
  const std::size_t count = _preset ? _preset->emitters.size() : 0;
  _carry.assign(count, 0.0f);
  _burst.assign(count, false);
}

void ParticleSimulation::Clear() {
  _particles.clear();
  _emitting = false;
}

void ParticleSimulation::Spawn(int index, const ToWorld& toWorld) {
  if (_particles.size() >= kMaxParticles) return;
  const FxEmitter& e = _preset->emitters[static_cast<std::size_t>(index)];
  Particle p;
  p.emitter = index;
  p.life = Between(e.lifetime);
  const float direction = Between(e.angle) * Mathf::Deg2Rad;
  const float speed = Between(e.speed);
  p.velocity = {std::cos(direction) * speed, std::sin(direction) * speed, 0.0f};
  const float side = Random::General().Range(0.0f, 360.0f) * Mathf::Deg2Rad;
  const Vector3 local = e.offset + Vector3{std::cos(side) * e.radius, std::sin(side) * e.radius, 0.0f};
  p.orbitAngle = side * Mathf::Rad2Deg;
  p.orbitRadius = e.radius;
  // A world particle is mapped at birth, so unless it orbits it stays behind when the effect moves
  // on.
  p.position = e.world && toWorld ? toWorld(local) : local;
  p.rotation = e.alignToVelocity ? direction * Mathf::Rad2Deg : Between(e.rotation);
  _particles.push_back(p);
}

void ParticleSimulation::Update(float deltaTime, const ToWorld& toWorld) {
  if (!_preset || deltaTime < 0.0f) return;
  const float before = _time;
  _time += deltaTime;
  if (_emitting) {
    for (std::size_t i = 0; i < _preset->emitters.size(); ++i) {
      const FxEmitter& e = _preset->emitters[i];
      if (_time < e.delay) continue;
      if (!_burst[i]) {
        _burst[i] = true;
        for (int n = 0; n < e.count; ++n) Spawn(static_cast<int>(i), toWorld);
      }
      if (e.rate > 0.0f) {
        const float end = _preset->loop ? _time : std::min(_time, _preset->duration);
        // Only the part of the step after the delay and, without looping, before the duration
        // earns particles: a step from 0.95 to 1.05 with duration 1 and rate 30 gives 0.05 * 30 =
        // 1.5, so one is born and 0.5 carries over.
        const float span = std::max(0.0f, end - std::max(before, e.delay));
        _carry[i] += span * e.rate;
        for (; _carry[i] >= 1.0f; _carry[i] -= 1.0f) Spawn(static_cast<int>(i), toWorld);
      }
    }
    if (!_preset->loop && _time >= _preset->duration) _emitting = false;
  }
  for (Particle& p : _particles) {
    const FxEmitter& e = _preset->emitters[static_cast<std::size_t>(p.emitter)];
    p.age += deltaTime;
    p.velocity.y -= e.gravity * deltaTime;
    if (e.orbit != 0.0f) {
      p.orbitAngle += e.orbit * deltaTime;
      const float a = p.orbitAngle * Mathf::Deg2Rad;
      // The centre is mapped anew each step, so a world orbit follows the effect; the position is
      // set outright and velocity does not move it.
      const Vector3 centre = e.world && toWorld ? toWorld(e.offset) : e.offset;
      p.position = centre + Vector3{std::cos(a) * p.orbitRadius, std::sin(a) * p.orbitRadius * 0.4f, 0.0f};
    } else {
      p.position += p.velocity * deltaTime;
    }
    if (e.alignToVelocity && p.velocity.sqrMagnitude() > 0.0f) {
      p.rotation = std::atan2(p.velocity.y, p.velocity.x) * Mathf::Rad2Deg;
    } else {
      p.rotation += e.spin * deltaTime;
    }
  }
  // Survivors have age below life, hence life above zero, so SizeOf and ColorOf do not divide by
  // zero for them.
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.life; });
}

std::array<Vector3, 4> ParticleSimulation::Corners(const Particle& p) const {
  const float half = SizeOf(p) * 0.5f;
  const float a = p.rotation * Mathf::Deg2Rad;
  const Vector3 u{std::cos(a) * half, std::sin(a) * half, 0.0f};
  // v is u turned a quarter counter-clockwise; at rotation 0 and half 1 the corners start at (-1,
  // 1).
  const Vector3 v{-u.y, u.x, 0.0f};
  return {v - u, u + v, u - v, Vector3{} - u - v};
}

float ParticleSimulation::SizeOf(const Particle& p) const {
  const FxEmitter& e = _preset->emitters[static_cast<std::size_t>(p.emitter)];
  return Mathf::Lerp(e.size.x, e.size.y, p.age / p.life);
}

Color ParticleSimulation::ColorOf(const Particle& p) const {
  const FxEmitter& e = _preset->emitters[static_cast<std::size_t>(p.emitter)];
  return Color::Lerp(e.startColor, e.endColor, p.age / p.life);
}

}  // namespace eng
