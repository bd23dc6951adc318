#include "battle/simulation/rules/Targeting.h"

#include <algorithm>

#include "battle/simulation/BattleBalance.h"
#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/BattleUtils.h"
#include "battle/simulation/rules/UnitMovement.h"
#include "foundation/balance/SkillData.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/World.h"

namespace {

bool InReach(const ParameterComponent& attacker, const ParameterComponent& unit) {
  return static_cast<float>(BattleUtils::CalculateDistance(attacker, unit)) <= attacker.attackDist;
}

bool IsNexus(const ParameterComponent& unit) { return unit.unitType == UnitType::Nexus; }

// x before y as attack targets of `attacker`. Only one nexus can be a candidate (the enemy's), so
// "a nexus comes last" never has to order two of them.
bool BeforeAsTarget(const ParameterComponent& attacker, const ParameterComponent& x, const ParameterComponent& y) {
  if (IsNexus(x) != IsNexus(y)) return IsNexus(y);
  const int dx = BattleUtils::CalculateDistance(attacker, x);
  const int dy = BattleUtils::CalculateDistance(attacker, y);
  if (dx != dy) return dx < dy;
  return BattleSystem::UnitComparer(x, y);
}

bool HpRateAtMost(const ParameterComponent& unit, float rate) {
  return static_cast<float>(unit.hp) / static_cast<float>(unit.maxHp) <= rate;
}

}  // namespace

ecs::Entity Targeting::UpdateAttackTarget(ecs::Entity ent) {
  ecs::World& world = World();
  ParameterComponent parameter = world.Get<ParameterComponent>(ent);
  const ecs::Entity current = parameter.target;
  if (!current.IsNull() && world.Has<ParameterComponent>(current)) {
    const ParameterComponent target = world.Get<ParameterComponent>(current);
    // A nexus is never kept, so any hero that comes into reach takes over from it.
    if (!IsNexus(target) && parameter.CanBeAttackTarget(world, target) &&
        (InReach(parameter, target) || UnitMovement(System()).IsEndOfLane(parameter))) {
      return current;
    }
  }
  const ecs::Entity found = FindAttackTarget(parameter);
  if (found != current) {
    parameter.target = found;
    world.Set(ent, parameter);
    Events().targetingChanged.Raise(TargetingEventData{parameter.owner, found});
  }
  return found;
}

ecs::Entity Targeting::FindAttackTarget(const ParameterComponent& attacker) const {
  const ecs::World& world = World();
  const bool atLaneEnd = UnitMovement(System()).IsEndOfLane(attacker);
  // The first of a sorted candidate list is the least candidate; ties keep storage order, as a
  // stable sort would.
  bool found = false;
  ParameterComponent best;
  for (ecs::Entity entity : System().UnitGroup().Entities()) {
    const ParameterComponent unit = world.Get<ParameterComponent>(entity);
    if (!attacker.CanBeAttackTarget(world, unit)) continue;
    if (!atLaneEnd && !InReach(attacker, unit)) continue;
    if (!found || BeforeAsTarget(attacker, unit, best)) {
      best = unit;
      found = true;
    }
  }
  return found ? best.owner : ecs::Entity::Null;
}

const std::vector<ParameterComponent>& Targeting::BuildTargets(const ParameterComponent& attacker, Int3 pos,
                                                               const SkillData& skillData,
                                                               bool checkCanBeAttackTarget) {
  TargetQuery query;
  query.target = skillData.target;
  query.targetSort = skillData.targetSort;
  query.targetingFilter =
      skillData.targetingFilter == TargetingFilter::None ? attacker.targetingFilter : skillData.targetingFilter;
  query.checkForward = !skillData.asRange;
  query.pos = pos;
  query.usage = skillData.usage;
  query.dist = skillData.dist;
  query.condition = skillData.condition;
  query.conditionValue = skillData.conditionValue;
  query.checkCanBeAttackTarget = checkCanBeAttackTarget;
  return BuildTargets(attacker, query);
}

const std::vector<ParameterComponent>& Targeting::BuildTargets(const ParameterComponent& attacker, TargetType target,
                                                               TargetSort targetSort, TargetingFilter targetingFilter,
                                                               bool checkForward, Int3 pos, SkillUsage usage, int dist,
                                                               SkillCondition condition, float conditionValue,
                                                               bool checkCanBeAttackTarget) {
  return BuildTargets(attacker, TargetQuery{target, targetSort, targetingFilter, checkForward, pos, usage, dist,
                                            condition, conditionValue, checkCanBeAttackTarget});
}

const std::vector<ParameterComponent>& Targeting::BuildTargetsInRange(const ParameterComponent& attacker,
                                                                      TargetType target, TargetSort targetSort,
                                                                      TargetingFilter targetingFilter, Int3 pos,
                                                                      int range) {
  return BuildTargets(attacker, TargetQuery{target, targetSort, targetingFilter, false, pos, SkillUsage::Active, range,
                                            SkillCondition::None, 0.0f, false});
}

const std::vector<ParameterComponent>& Targeting::BuildTargets(const ParameterComponent& attacker,
                                                               const TargetQuery& query) {
  std::vector<ParameterComponent>& targets = System().TempTargets();
  targets.clear();

  if (query.target == TargetType::Self) {
    const bool conditionHolds =
        query.condition != SkillCondition::LessThanHpRate || HpRateAtMost(attacker, query.conditionValue);
    // A skill cast on death finds its dying caster.
    if (conditionHolds && (query.usage == SkillUsage::OnDied || attacker.hp >= 1)) targets.push_back(attacker);
    return targets;
  }

  // The living units are every unit that can pass the hit-point test below: a dead-tagged unit
  // never has hit points left.
  const ecs::World& world = World();
  const bool atLaneEnd = UnitMovement(System()).IsEndOfLane(attacker);
  for (ecs::Entity entity : System().UnitGroup().Entities()) {
    const ParameterComponent unit = world.Get<ParameterComponent>(entity);
    if (Qualifies(attacker, query, atLaneEnd, unit)) targets.push_back(unit);
  }

  if (query.targetSort == TargetSort::HighestHp) {
    std::stable_sort(targets.begin(), targets.end(), [](const ParameterComponent& a, const ParameterComponent& b) {
      if (a.hp != b.hp) return a.hp > b.hp;
      return BattleSystem::UnitComparer(a, b);
    });
  } else {
    std::stable_sort(targets.begin(), targets.end(), BattleSystem::UnitComparer);
  }
  return targets;
}

bool Targeting::Qualifies(const ParameterComponent& attacker, const TargetQuery& query, bool attackerAtLaneEnd,
                          const ParameterComponent& unit) const {
  const ecs::World& world = World();
  if (HasFlag(query.targetingFilter, TargetingFilter::Boss) && !unit.isBoss) return false;

  if (query.target == TargetType::Friend) {
    if (unit.team != attacker.team) return false;
  } else {
    if (unit.team == attacker.team) return false;
    if (IsNexus(unit)) {
      if (!HasFlag(query.targetingFilter, TargetingFilter::Nexus)) return false;
    } else {
      if (query.checkCanBeAttackTarget && !attacker.CanBeAttackTarget(world, unit)) return false;
      if (!HasFlag(query.targetingFilter, unit.isAir ? TargetingFilter::Air : TargetingFilter::Ground)) return false;
    }
  }

  if (unit.hp < 1) return false;

  if (query.checkForward) {
    const bool ahead = attacker.Direction(world) > 0.0f ? unit.position.x >= attacker.position.x
                                                        : unit.position.x <= attacker.position.x;
    if (!ahead) return false;
  }

  if (BattleUtils::DistanceTo(query.pos, unit.position) > query.dist) {
    // Beyond the reach only a unit standing on its lane's end still finds targets: ahead of it, or
    // without the forward check the enemy nexus within the lane offset.
    if (!attackerAtLaneEnd) return false;
    if (!query.checkForward) {
      if (!IsNexus(unit)) return false;
      const float worldDistance = static_cast<float>(BattleUtils::CalculateDistance(attacker, unit)) / 100.0f;
      if (!(worldDistance <= Balance().Common().laneOffset)) return false;
    }
  }

  return query.condition != SkillCondition::LessThanHpRate || HpRateAtMost(unit, query.conditionValue);
}

bool Targeting::HasEnemyInDirection(const ParameterComponent& attacker) const {
  const ecs::World& world = World();
  for (ecs::Entity entity : System().UnitGroup().Entities()) {
    const ParameterComponent unit = world.Get<ParameterComponent>(entity);
    if (!IsNexus(unit) && attacker.CanBeAttackTarget(world, unit)) return true;
  }
  return false;
}
