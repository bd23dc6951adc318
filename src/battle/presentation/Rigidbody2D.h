#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Vector2.h"

// A free body in the battle's plane: it carries its object along at its velocity, pulled down by
// gravity × gravityScale. Characters carry one with no gravity, so only an impulse (a unit blown
// away) moves them through it.
class Rigidbody2D final : public eng::Component {
 public:
  static constexpr float Gravity = 9.81f;  // units per second²

  float gravityScale = 1.0f;
  float mass = 1.0f;

  eng::Vector2 Velocity() const { return _velocity; }
  void SetVelocity(eng::Vector2 velocity) { _velocity = velocity; }
  // An instant push, given in the body's own frame (turned with its rotation).
  void AddRelativeImpulse(eng::Vector2 impulse);

 protected:
  void Update() override;

 private:
  eng::Vector2 _velocity;
};
