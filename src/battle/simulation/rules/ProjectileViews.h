#pragma once

#include <memory>

#include "battle/simulation/Int3.h"
#include "foundation/balance/BalanceEnums.h"
#include "platform/ecs/Entity.h"

namespace ecs {
class World;
}  // namespace ecs

// A projectile as the presentation needs it to draw one: who shot what, which art, and how long the
// flight takes.
struct ProjectileLaunch {
  ecs::Entity shooter;
  ecs::Entity target;  // null for a dummy fired at nothing
  ProjectileType type = ProjectileType::Damage;
  int skill = 0;  // 0: the default attack's art
  int index = 0;  // which body of the skill's art
  bool isDefaultAttack = false;
  bool penetration = false;
  bool homing = false;  // follows its target's "damage" bone
  Int3 simulatedEnd;    // simulation units
  Int3 dummyTargetPos;
  float height = 0.0f;
  int duration = 0;  // ticks
};

// The scene objects of projectiles. The presentation takes the body from its template pool, puts a
// Projectile on it and links it to the entity as a managed SceneLink: the projectile stage selects
// projectiles by that link, so an implementation must always attach one. A headless battle uses
// stand-ins that end their entity when the flight is over.
class ProjectileViews {
 public:
  virtual ~ProjectileViews() = default;

  virtual void AttachProjectile(ecs::World& world, ecs::Entity projectile, const ProjectileLaunch& launch) = 0;

  static std::shared_ptr<ProjectileViews> Headless();

 protected:
  ProjectileViews() = default;
  ProjectileViews(const ProjectileViews&) = default;
  ProjectileViews& operator=(const ProjectileViews&) = default;
};
