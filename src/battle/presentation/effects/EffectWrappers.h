#pragma once

#include "platform/ecs/Entity.h"

namespace ecs {
class World;
}  // namespace ecs

namespace eng {
class GameObject;
}  // namespace eng

// The scene side of effects that these systems keep on battle entities.
class EffectWrappers {
 public:
  // The wrapper object linked to an effect's entity. An entity whose wrapper someone destroyed is
  // ended here, so it is not visited again; null then, and for a gone entity.
  static eng::GameObject* Live(ecs::World& world, ecs::Entity entity);
};
