#pragma once

#include <optional>

#include "battle/simulation/components/Lane.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/stages/BattleStage.h"
#include "platform/ecs/Entity.h"

// Walking along a lane: one tick's step, the lane's end and the one turn of a backward walker.
// Every rule uses the unit's facing now (ParameterComponent::Direction), so a confused unit walks,
// clamps and aims the other way.
class UnitMovement final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  // A nexus never walks; another unit walks once its movableTick lies before `tick`.
  void ProcessNormalMove(int tick, ecs::Entity entity);
  // One tick of walking at `moveSpeed` world units per second, with the speed effects, the lane's
  // end and the turn; skill movement walks through here too.
  void ProcessMove(ecs::Entity entity, float moveSpeed);

  // The lane of the unit's team with the unit's lane id, else the team's first lane; none when the
  // team has no lanes, and then nothing holds the unit back.
  std::optional<Lane> FindLane(const ParameterComponent& parameter) const;
  // The unit stands exactly on the bound of its lane ahead of it.
  bool IsEndOfLane(const ParameterComponent& parameter) const;
  // Pulls x back onto the lane's bound ahead when it lies beyond; the bound behind is never held.
  void ClampInLane(ParameterComponent& parameter) const;

 private:
  static int End(const Lane& lane, float direction);
};
