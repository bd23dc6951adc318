/*
 * Plays the scripted shoves stored on the battle entity. Update compares the tick with the first
 * entry alone, removes it when due, has Shove move the nexus, lanes, units and spawn points, and
 * then tells the listener how the camera should answer. The entries must be sorted by time.
 */
#include "battle/simulation/stages/NexusActionStage.h"

#include <algorithm>
#include <memory>

#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/BattleUtils.h"
#include "battle/simulation/BattleWorld.h"
#include "battle/simulation/components/Lane.h"
#include "battle/simulation/components/NexusActionBufferElement.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/rules/RuleMath.h"
#include "battle/simulation/rules/UnitMovement.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/World.h"

void NexusActionStage::Update(ecs::Entity battleEntity, int tick) {
  ecs::World& world = World();
  if (!world.HasBuffer<NexusActionBufferElement>(battleEntity)) return;
  auto actions = world.GetBuffer<NexusActionBufferElement>(battleEntity);
  if (actions.IsEmpty() || actions[0].time != tick) return;
  // Copied before RemoveAt, after which index 0 is the following entry.
  const int shoveDist = actions[0].shoveDist;
  actions.RemoveAt(0);
  // Counted after the removal, so the last shove passes 0.
  const int shovesLeft = actions.Length();
  Shove(battleEntity, shoveDist);
  if (_shoveListener) _shoveListener(Camera(battleEntity, shovesLeft));
}

NexusShoveCamera NexusActionStage::Camera(ecs::Entity battleEntity, int shovesLeft) const {
  NexusShoveCamera camera;
  const std::shared_ptr<BattleWorld> battleWorld = World().FindManaged<BattleWorld>(battleEntity);
  if (!battleWorld) return camera;
  const BattleSettings& settings = battleWorld->Data().layout.battleSettings;
  const int amounts = static_cast<int>(settings.orthoSizeReduceAmount.size());
  if (settings.reduceOrthoSize && amounts > 0) {
    // The shoves left serve as the index, held to the last amount: with 3 amounts, 5 left reads
    // index 2 and the final shove reads index 0.
    camera.orthoSizeReduction = settings.orthoSizeReduceAmount[static_cast<std::size_t>(std::min(shovesLeft, amounts - 1))];
  }
  return camera;
}

void NexusActionStage::Shove(ecs::Entity battleEntity, int d) {
  ecs::World& world = World();
  for (ecs::Entity entity : System().NexusGroup().Entities()) {
    ParameterComponent nexus = world.Get<ParameterComponent>(entity);
    nexus.position.x = nexus.side == SideType::Left ? rule_math::Add(nexus.position.x, d)
                                                    : rule_math::Sub(nexus.position.x, d);
    world.Set(entity, nexus);
    Events().nexusMoved.Raise(EntityEventData{entity});
  }
  for (ecs::Entity team : System().TeamGroup().Entities()) {
    if (!world.HasBuffer<Lane>(team)) continue;
    for (Lane& lane : world.GetBuffer<Lane>(team)) {
      // Both ends move inwards by d: a lane from 0 to 100 shoved by 10 runs from 10 to 90.
      lane.range.x = rule_math::Add(lane.range.x, d);
      lane.range.y = rule_math::Sub(lane.range.y, d);
    }
  }
  const UnitMovement movement(System());
  for (ecs::Entity entity : System().UnitGroup().Entities()) {
    // Has to come after the nexus and lanes are written: the clamp needs the shortened lanes, and
    // this fresh read keeps positions already changed above.
    ParameterComponent unit = world.Get<ParameterComponent>(entity);
    movement.ClampInLane(unit);
    world.Set(entity, unit);
  }
  // Each spawn point moves with the nexus it was placed from.
  if (const std::shared_ptr<BattleWorld> battleWorld = world.FindManaged<BattleWorld>(battleEntity)) {
    // Spawn locations are held in world units, unlike the integer positions above, so the distance
    // is converted first.
    const float shift = BattleUtils::ToWorld(d);
    for (SpawnLocation& location : battleWorld->Settings().SpawnLocations()) {
      // Left with Front, and the other side with any other type, count as placed from the left
      // nexus and move by +shift; the remaining two cases move by -shift.
      const bool fromLeftNexus = (location.side == SideType::Left) == (location.type == SpawnLoc::Front);
      location.position.x += fromLeftNexus ? shift : -shift;
    }
  }
}
