/*
 * Turns tick events into Job entities and consumes them in the next OnUpdate, where each pulse
 * lowers the remaining countdowns by one and hands what has run out to Release. Removals go
 * through the command buffer, so a later pulse of the same update can still find a released entity
 * in the group; _released filters it out.
 */
#include "battle/simulation/systems/DestroySystem.h"

#include <algorithm>
#include <memory>

#include "battle/simulation/BattleContext.h"
#include "battle/simulation/SceneLink.h"
#include "battle/simulation/components/DestroyComponent.h"

void DestroySystem::OnCreate(ecs::World& world) {
  _jobGroup = world.CreateQuery(ecs::With<Job>{});
  _destroyGroup = world.CreateQuery(ecs::With<DestroyComponent>{});
  _tickIncreased = _context.Events().tickIncreased.Subscribe([this](int tick) { OnTickIncreased(tick); });
}

// The handler captures `this`, so the subscription must end before the system does.
void DestroySystem::OnDestroy(ecs::World&) { _tickIncreased.Reset(); }

void DestroySystem::OnTickIncreased(int tick) { EntityWorld().CreateEntity(Job{tick}); }

void DestroySystem::OnUpdate(ecs::World& world) {
  _released.clear();
  for (ecs::Entity pulse : _jobGroup.Entities()) {
    Commands().DestroyEntity(pulse);
    for (ecs::Entity entity : _destroyGroup.Entities()) {
      // An entity that went with its scene object in this update, or was released already.
      if (!world.Exists(entity) || std::find(_released.begin(), _released.end(), entity) != _released.end()) {
        continue;
      }
      DestroyComponent countdown = world.Get<DestroyComponent>(entity);
      countdown.tick -= 1;
      // Written straight to the world, not queued, so a second pulse in this update sees it: a
      // countdown of 2 goes to 1, then to 0, and is released.
      world.Set(entity, countdown);
      if (countdown.tick > 0) continue;
      _released.push_back(entity);
      Commands().Remove<DestroyComponent>(entity);
      Release(world, entity);
    }
  }
}

void DestroySystem::Release(ecs::World& world, ecs::Entity entity) {
  const std::shared_ptr<SceneLink> object = world.FindManaged<SceneLink>(entity);
  if (!object) {
    Commands().DestroyEntity(entity);
    return;
  }
  BattleScene* scene = _context.Scene();
  if (object->Tag() == SceneLink::PooledFxTag) {
    if (scene) scene->ReturnToTemplatePool(*object);
  } else if (object->Tag() == SceneLink::PooledCharacterTag) {
    if (scene) scene->ReturnToCharacterPool(*object);
  } else {
    object->Destroy();
  }
}
