#include "battle/simulation/rules/Targeting.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "battle/simulation/BattleBalance.h"
#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/BattleUtils.h"
#include "battle/simulation/rules/UnitIndex.h"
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

bool HigherHpFirst(const ParameterComponent& a, const ParameterComponent& b) {
  if (a.hp != b.hp) return a.hp > b.hp;
  return BattleSystem::UnitComparer(a, b);
}

// The best attack target found so far: the nearest, then by UnitComparer, then the first created,
// which is where a stable sort of the query's list would put it.
// The records are looked at where they are stored: nothing writes to the world during a search.
struct Best {
  const ParameterComponent* unit = nullptr;
  std::uint64_t serial = 0;
};

void Offer(Best& best, const ParameterComponent& attacker, const ParameterComponent& unit, std::uint64_t serial) {
  if (best.unit && !BeforeAsTarget(attacker, unit, *best.unit) &&
      (BeforeAsTarget(attacker, *best.unit, unit) || best.serial < serial)) {
    return;
  }
  best = Best{&unit, serial};
}

}  // namespace

ecs::Entity Targeting::UpdateAttackTarget(ecs::Entity ent) {
  ecs::World& world = World();
  // Read in place while the target is only checked: nothing moves the records meanwhile.
  const ParameterComponent* parameter = world.Find<ParameterComponent>(ent);
  if (parameter == nullptr) {
    (void)world.Get<ParameterComponent>(ent);  // throws as for any missing record
    return ecs::Entity::Null;
  }
  const ecs::Entity current = parameter->target;
  if (!current.IsNull()) {
    const ParameterComponent* target = world.Find<ParameterComponent>(current);
    // A nexus is never kept, so any hero that comes into reach takes over from it.
    if (target != nullptr && !IsNexus(*target) && parameter->CanBeAttackTarget(world, *target) &&
        (InReach(*parameter, *target) || UnitMovement(System()).IsEndOfLane(*parameter))) {
      return current;
    }
  }
  // A copy: the search catches the unit index up, which may reorder the records.
  ParameterComponent changed = *parameter;
  const ecs::Entity found = FindAttackTarget(changed);
  if (found != current) {
    changed.target = found;
    world.Set(ent, changed);
    Events().targetingChanged.Raise(TargetingEventData{changed.owner, found});
  }
  return found;
}

ecs::Entity Targeting::FindAttackTarget(const ParameterComponent& attacker) const {
  UnitIndex& index = System().Index();
  if (!index.Refresh() || !index.Covers(attacker.position.x)) return FindAttackTargetByScan(attacker);
  const ecs::World& world = World();
  const bool atLaneEnd = UnitMovement(System()).IsEndOfLane(attacker);
  const int x = attacker.position.x;
  // Past this gap nothing is in reach; at its lane's end a unit reaches any distance.
  const auto beyondReach = [&](int gap) { return !atLaneEnd && static_cast<float>(gap) > attacker.attackDist; };
  const float direction = attacker.Direction(world);
  Best best;
  const auto consider = [&](const UnitIndex::Entry& entry) {
    const ParameterComponent& unit = *world.Find<ParameterComponent>(entry.entity);
    if (!attacker.CanBeAttackTarget(world, unit, direction) || (!atLaneEnd && !InReach(attacker, unit))) return false;
    Offer(best, attacker, unit, entry.serial);
    return true;
  };
  // Only units ahead can be attacked. In each enemy group the nearest ahead that passes is that
  // group's best: entries of one x come in UnitComparer order, then creation order.
  const bool facingUp = direction > 0.0f;
  for (const UnitIndex::Group& group : index.Groups()) {
    if (group.nexus || group.team == attacker.team) continue;
    const std::vector<UnitIndex::Entry>& entries = group.entries;
    if (facingUp) {
      for (std::size_t i = UnitIndex::LowerBound(group, x); i < entries.size(); ++i) {
        if (beyondReach(entries[i].x - x) || consider(entries[i])) break;
      }
      continue;
    }
    for (std::size_t high = UnitIndex::UpperBound(group, x); high > 0;) {
      std::size_t low = high - 1;
      while (low > 0 && entries[low - 1].x == entries[high - 1].x) --low;
      if (beyondReach(x - entries[low].x)) break;
      bool found = false;
      for (std::size_t i = low; i < high && !found; ++i) found = consider(entries[i]);
      if (found) break;
      high = low;
    }
  }
  // A nexus only when no hero is a candidate.
  if (!best.unit) {
    for (const UnitIndex::Group& group : index.Groups()) {
      if (!group.nexus || group.team == attacker.team) continue;
      for (const UnitIndex::Entry& entry : group.entries) consider(entry);
    }
  }
  return best.unit ? best.unit->owner : ecs::Entity::Null;
}

ecs::Entity Targeting::FindAttackTargetByScan(const ParameterComponent& attacker) const {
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
  return BuildTargets(attacker, QueryOf(attacker, pos, skillData, checkCanBeAttackTarget));
}

TargetQuery Targeting::QueryOf(const ParameterComponent& attacker, Int3 pos, const SkillData& skillData,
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
  return query;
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
  if (CollectByIndex(attacker, query, targets)) return targets;
  CollectByScan(attacker, query, targets);
  if (query.targetSort == TargetSort::HighestHp) {
    std::stable_sort(targets.begin(), targets.end(), HigherHpFirst);
  } else {
    std::stable_sort(targets.begin(), targets.end(), BattleSystem::UnitComparer);
  }
  return targets;
}

void Targeting::CollectByScan(const ParameterComponent& attacker, const TargetQuery& query,
                              std::vector<ParameterComponent>& targets) const {
  const ecs::World& world = World();
  const bool atLaneEnd = UnitMovement(System()).IsEndOfLane(attacker);
  const float direction = attacker.Direction(world);
  for (ecs::Entity entity : System().UnitGroup().Entities()) {
    const ParameterComponent unit = world.Get<ParameterComponent>(entity);
    if (Qualifies(attacker, query, atLaneEnd, direction, unit)) targets.push_back(unit);
  }
}

// Calls found(serial, unit) for every unit that passes, in no particular order; false when the
// index cannot stand in for a scan.
template <class Found>
bool Targeting::VisitByIndex(const ParameterComponent& attacker, const TargetQuery& query, Found&& found) const {
  UnitIndex& index = System().Index();
  if (!index.Refresh() || !index.Covers(query.pos.x) || !index.Covers(attacker.position.x)) return false;
  const ecs::World& world = World();
  const bool atLaneEnd = UnitMovement(System()).IsEndOfLane(attacker);
  const float direction = attacker.Direction(world);
  // Where a unit other than a nexus can pass: within dist of pos, or at its lane's end with the
  // forward check, anywhere ahead.
  std::int64_t low = static_cast<std::int64_t>(query.pos.x) - query.dist;
  std::int64_t high = static_cast<std::int64_t>(query.pos.x) + query.dist;
  if (atLaneEnd && query.checkForward) {
    const bool facingUp = direction > 0.0f;
    low = facingUp ? attacker.position.x : std::numeric_limits<int>::min();
    high = facingUp ? std::numeric_limits<int>::max() : attacker.position.x;
  }
  low = std::max<std::int64_t>(low, std::numeric_limits<int>::min());
  high = std::min<std::int64_t>(high, std::numeric_limits<int>::max());
  // The records are looked at where they are stored: nothing writes to the world meanwhile.
  const bool byHpRate = query.condition == SkillCondition::LessThanHpRate;
  const auto consider = [&](const UnitIndex::Entry& entry) {
    // The rule's own hit-point test, on the index's copy of the hit points.
    if (byHpRate && !(static_cast<float>(entry.hp) / static_cast<float>(entry.maxHp) <= query.conditionValue)) return;
    const ParameterComponent* unit = world.Find<ParameterComponent>(entry.entity);
    if (Qualifies(attacker, query, atLaneEnd, direction, *unit)) found(entry.serial, *unit);
  };
  const bool friends = query.target == TargetType::Friend;
  for (const UnitIndex::Group& group : index.Groups()) {
    if ((group.team == attacker.team) != friends) continue;
    if (group.nexus) {
      for (const UnitIndex::Entry& entry : group.entries) consider(entry);
      continue;
    }
    if (low > high) continue;
    const std::size_t end = UnitIndex::UpperBound(group, static_cast<int>(high));
    for (std::size_t i = UnitIndex::LowerBound(group, static_cast<int>(low)); i < end; ++i) consider(group.entries[i]);
  }
  return true;
}

namespace {

// The order of a target list: the query's sort, and among equals creation order, as a stable sort
// of the query's list gives.
bool ListedBefore(bool byHp, std::uint64_t xSerial, const ParameterComponent& x, std::uint64_t ySerial,
                  const ParameterComponent& y) {
  if (byHp ? HigherHpFirst(x, y) : BattleSystem::UnitComparer(x, y)) return true;
  if (byHp ? HigherHpFirst(y, x) : BattleSystem::UnitComparer(y, x)) return false;
  return xSerial < ySerial;
}

}  // namespace

// The units that pass, in the order the scan of the query and the stable sort after it give. The
// keys are sorted apart from the records, which a large list would otherwise read again and again.
bool Targeting::CollectByIndex(const ParameterComponent& attacker, const TargetQuery& query,
                               std::vector<ParameterComponent>& targets) const {
  std::vector<UnitIndex::Candidate>& found = System().Index().Candidates();
  found.clear();
  const bool byHp = query.targetSort == TargetSort::HighestHp;
  if (!VisitByIndex(attacker, query, [&found, byHp](std::uint64_t serial, const ParameterComponent& unit) {
        found.push_back({byHp ? unit.hp : 0, unit.id, unit.number, unit.playerNo, serial, &unit});
      })) {
    return false;
  }
  std::sort(found.begin(), found.end(), [](const UnitIndex::Candidate& a, const UnitIndex::Candidate& b) {
    if (a.hp != b.hp) return a.hp > b.hp;
    if (a.id != b.id) return a.id < b.id;
    if (a.number != b.number) return a.number < b.number;
    if (a.playerNo != b.playerNo) return a.playerNo < b.playerNo;
    return a.serial < b.serial;
  });
  targets.reserve(found.size());
  for (const UnitIndex::Candidate& candidate : found) targets.push_back(*candidate.unit);
  return true;
}

std::optional<ParameterComponent> Targeting::FirstTarget(const ParameterComponent& attacker, Int3 pos,
                                                         const SkillData& skillData, bool checkCanBeAttackTarget) {
  const TargetQuery query = QueryOf(attacker, pos, skillData, checkCanBeAttackTarget);
  if (query.target != TargetType::Self) {
    // Skills that find no one are asked again every tick: only the least unit is kept.
    const bool byHp = query.targetSort == TargetSort::HighestHp;
    const ParameterComponent* best = nullptr;
    std::uint64_t bestSerial = 0;
    const bool indexed = VisitByIndex(attacker, query, [&](std::uint64_t serial, const ParameterComponent& unit) {
      if (!best || ListedBefore(byHp, serial, unit, bestSerial, *best)) {
        best = &unit;
        bestSerial = serial;
      }
    });
    if (indexed) return best ? std::optional<ParameterComponent>(*best) : std::nullopt;
  }
  const std::vector<ParameterComponent>& targets = BuildTargets(attacker, query);
  return targets.empty() ? std::nullopt : std::optional<ParameterComponent>(targets.front());
}

bool Targeting::Qualifies(const ParameterComponent& attacker, const TargetQuery& query, bool attackerAtLaneEnd,
                          float attackerDirection, const ParameterComponent& unit) const {
  const ecs::World& world = World();
  if (HasFlag(query.targetingFilter, TargetingFilter::Boss) && !unit.isBoss) return false;

  if (query.target == TargetType::Friend) {
    if (unit.team != attacker.team) return false;
  } else {
    if (unit.team == attacker.team) return false;
    if (IsNexus(unit)) {
      if (!HasFlag(query.targetingFilter, TargetingFilter::Nexus)) return false;
    } else {
      if (query.checkCanBeAttackTarget && !attacker.CanBeAttackTarget(world, unit, attackerDirection)) return false;
      if (!HasFlag(query.targetingFilter, unit.isAir ? TargetingFilter::Air : TargetingFilter::Ground)) return false;
    }
  }

  if (unit.hp < 1) return false;
  // Before the distance: of the units in reach, few are hurt enough for a healer's condition.
  if (query.condition == SkillCondition::LessThanHpRate && !HpRateAtMost(unit, query.conditionValue)) return false;

  if (query.checkForward) {
    const bool ahead = attackerDirection > 0.0f ? unit.position.x >= attacker.position.x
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

  return true;
}

bool Targeting::HasEnemyInDirection(const ParameterComponent& attacker) const {
  UnitIndex& index = System().Index();
  if (!index.Refresh() || !index.Covers(attacker.position.x)) return HasEnemyInDirectionByScan(attacker);
  const ecs::World& world = World();
  const float direction = attacker.Direction(world);
  const bool facingUp = direction > 0.0f;
  const int x = attacker.position.x;
  const auto passes = [&](const UnitIndex::Entry& entry) {
    return attacker.CanBeAttackTarget(world, *world.Find<ParameterComponent>(entry.entity), direction);
  };
  for (const UnitIndex::Group& group : index.Groups()) {
    if (group.nexus || group.team == attacker.team) continue;
    const std::vector<UnitIndex::Entry>& entries = group.entries;
    if (facingUp) {
      for (std::size_t i = UnitIndex::LowerBound(group, x); i < entries.size(); ++i) {
        if (passes(entries[i])) return true;
      }
    } else {
      for (std::size_t i = UnitIndex::UpperBound(group, x); i > 0; --i) {
        if (passes(entries[i - 1])) return true;
      }
    }
  }
  return false;
}

bool Targeting::HasEnemyInDirectionByScan(const ParameterComponent& attacker) const {
  const ecs::World& world = World();
  for (ecs::Entity entity : System().UnitGroup().Entities()) {
    const ParameterComponent unit = world.Get<ParameterComponent>(entity);
    if (!IsNexus(unit) && attacker.CanBeAttackTarget(world, unit)) return true;
  }
  return false;
}
