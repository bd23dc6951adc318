/*
 * Integrates velocity by hand: impulses change it, and Update applies gravity before moving the
 * object.
 */
#include "battle/presentation/Rigidbody2D.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void Rigidbody2D::AddRelativeImpulse(eng::Vector2 impulse) {
  const eng::Vector3 world = GetTransform().TransformDirection({impulse.x, impulse.y, 0.0f});
  // A mass of zero or less counts as 1, avoiding a division by zero; an impulse of 6 at mass 2
  // adds 3.
  const float inverseMass = mass > 0.0f ? 1.0f / mass : 1.0f;
  _velocity = {_velocity.x + world.x * inverseMass, _velocity.y + world.y * inverseMass};
}

void Rigidbody2D::Update() {
  const float dt = eng::Time::DeltaTime();
  _velocity.y -= Gravity * gravityScale * dt;
  if (_velocity.x == 0.0f && _velocity.y == 0.0f) return;
  eng::Transform& t = GetTransform();
  t.SetPosition(t.Position() + eng::Vector3(_velocity.x * dt, _velocity.y * dt, 0.0f));
}
