#pragma once

#include "battle/simulation/Int3.h"
#include "platform/ecs/Entity.h"

// The payload of projectileFired, projectileExploded and projectileMissed.
struct ProjectileEventData {
  ecs::Entity shooter;
  ecs::Entity target;
  Int3 pos;  // simulation units
  int skill = 0;
  int hitCount = 0;
  int duration = 0;  // ticks
  int projectileIndex = 0;  // which of the character's projectile effects to show
};
