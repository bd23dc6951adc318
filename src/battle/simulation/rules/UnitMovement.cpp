/*
 * Moves a unit one tick along its lane. ProcessNormalMove decides whether it walks at all, and
 * ProcessMove works out the step, clamps it to the lane and may turn a backward walker, all on a
 * copy of the record that is written back once at the end. FindLane supplies the bounds for both
 * the clamp and the end-of-lane test.
 */
#include "battle/simulation/rules/UnitMovement.h"

#include <span>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleBalance.h"
#include "battle/simulation/BattleUtils.h"
#include "battle/simulation/rules/RuleMath.h"
#include "battle/simulation/rules/Targeting.h"
#include "battle/simulation/rules/UnitEffects.h"
#include "platform/ecs/World.h"

void UnitMovement::ProcessNormalMove(int tick, ecs::Entity entity) {
  const ParameterComponent parameter = World().Get<ParameterComponent>(entity);
  if (parameter.unitType == UnitType::Nexus) return;
  if (parameter.movableTick < tick) ProcessMove(entity, parameter.moveSpeed);
}

void UnitMovement::ProcessMove(ecs::Entity entity, float moveSpeed) {
  ecs::World& world = World();
  ParameterComponent parameter = world.Get<ParameterComponent>(entity);

  const float inc = UnitEffects::Value(world, entity, StatusEffectType::IncMoveSpeed);
  const float dec = UnitEffects::Value(world, entity, StatusEffectType::DecMoveSpeed);
  // Both effects are fractions of the base speed: 4 with 0.5 up and 0.25 down gives 5, and Rush
  // doubles that to 10.
  float speed = moveSpeed + (inc - dec) * moveSpeed;
  if (UnitEffects::Has(world, entity, {StatusEffectType::Rush})) speed = speed + speed;
  float step = speed * (1.0f / static_cast<float>(Balance().TickPerSecond()));
  // Slowing by more than the whole speed stops the unit instead of walking it backwards; the
  // negated test also turns NaN into 0.
  if (!(step > 0.0f)) step = 0.0f;

  // The step is rounded before its sign is applied, so both sides of the field walk alike.
  const int distance = BattleUtils::ToSimulation(step);
  const bool confused = UnitEffects::Has(world, entity, {StatusEffectType::Confuse});
  const float direction = confused ? -parameter.orgDirection : parameter.orgDirection;
  parameter.position.x = direction > 0.0f ? rule_math::Add(parameter.position.x, distance)
                                          : rule_math::Sub(parameter.position.x, distance);
  ClampInLane(parameter);

  // Checked after the clamp, so a unit that has just reached the bound turns in the same tick and
  // walks the new way from the next. Setting turned keeps it from turning again here, and
  // confusion puts the turn off.
  if (!confused && parameter.moveDirection == MoveDirectionType::Backward && !parameter.turned) {
    if (IsEndOfLane(parameter) || !Targeting(System()).HasEnemyInDirection(parameter)) {
      parameter.turned = true;
      parameter.orgDirection = -parameter.orgDirection;
    }
  }
  world.Set(entity, parameter);
}

std::optional<Lane> UnitMovement::FindLane(const ParameterComponent& parameter) const {
  // Asked several times for every unit every tick: a look at the lanes, without a buffer handle.
  const std::span<const Lane> lanes = World().BufferView<Lane>(parameter.teamEnt);
  if (lanes.empty()) return std::nullopt;
  for (const Lane& lane : lanes) {
    if (lane.id == parameter.lane) return lane;
  }
  return lanes.front();
}

// A direction of exactly 0 counts as facing the lower bound, as it does in ProcessMove and
// ClampInLane.
int UnitMovement::End(const Lane& lane, float direction) { return direction > 0.0f ? lane.range.y : lane.range.x; }

bool UnitMovement::IsEndOfLane(const ParameterComponent& parameter) const {
  const std::optional<Lane> lane = FindLane(parameter);
  // Exact equality is enough because ClampInLane puts an overshooting unit right on the bound.
  return lane && parameter.position.x == End(*lane, parameter.Direction(World()));
}

void UnitMovement::ClampInLane(ParameterComponent& parameter) const {
  const std::optional<Lane> lane = FindLane(parameter);
  if (!lane) return;
  // In a lane from 0 to 1000, a unit facing up at 1030 is set to 1000, while one at -5 stays
  // there.
  if (parameter.Direction(World()) > 0.0f) {
    if (parameter.position.x > lane->range.y) parameter.position.x = lane->range.y;
  } else if (parameter.position.x < lane->range.x) {
    parameter.position.x = lane->range.x;
  }
}
