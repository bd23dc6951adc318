/*
 * Resolves an effect's battle entity to its scene object through the entity's link, and ends the
 * entity when no object is found.
 */
#include "battle/presentation/effects/EffectWrappers.h"

#include <memory>

#include "battle/presentation/SceneObjectLink.h"
#include "platform/ecs/World.h"

eng::GameObject* EffectWrappers::Live(ecs::World& world, ecs::Entity entity) {
  if (!world.Exists(entity)) return nullptr;
  const std::shared_ptr<SceneLink> link = world.FindManaged<SceneLink>(entity);
  eng::GameObject* wrapper = SceneObjectLink::ObjectOf(link.get());
  if (!wrapper) world.DestroyEntity(entity);
  return wrapper;
}
