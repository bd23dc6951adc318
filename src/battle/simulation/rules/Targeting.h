#pragma once

#include <optional>
#include <vector>

#include "battle/simulation/Int3.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/stages/BattleStage.h"
#include "foundation/balance/BalanceEnums.h"
#include "platform/ecs/Entity.h"

struct SkillData;

// What a target list asks for: who may be listed, measured from where, and in which order.
struct TargetQuery {
  TargetType target = TargetType::Enemy;
  TargetSort targetSort = TargetSort::Default;
  TargetingFilter targetingFilter = TargetingFilter::None;
  bool checkForward = false;  // leave out units behind the attacker's facing
  Int3 pos;                   // distances are measured from here
  SkillUsage usage = SkillUsage::Active;
  int dist = 0;  // simulation units
  SkillCondition condition = SkillCondition::None;
  float conditionValue = 0.0f;
  bool checkCanBeAttackTarget = false;
};

// Whom a unit attacks, and the target lists of skills, projectiles and area effects. Every list
// comes back in the battle system's one scratch list: the next call refills it, so a caller is done
// with a list (or copies it) before it builds another.
class Targeting final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  // Keeps the unit's target while it is still a fair one in reach, otherwise searches again and
  // raises targetingChanged on a change. The unit's target afterwards; null when none.
  ecs::Entity UpdateAttackTarget(ecs::Entity ent);
  // The best enemy the unit may attack now: heroes before a nexus, the nearest first, then by id,
  // number and player number. At its lane's end a unit reaches any distance ahead of it.
  ecs::Entity FindAttackTarget(const ParameterComponent& attacker) const;

  // The targets of a skill, from its own query fields.
  const std::vector<ParameterComponent>& BuildTargets(const ParameterComponent& attacker, Int3 pos,
                                                      const SkillData& skillData, bool checkCanBeAttackTarget);
  const std::vector<ParameterComponent>& BuildTargets(const ParameterComponent& attacker, const TargetQuery& query);
  const std::vector<ParameterComponent>& BuildTargets(const ParameterComponent& attacker, TargetType target,
                                                      TargetSort targetSort, TargetingFilter targetingFilter,
                                                      bool checkForward, Int3 pos, SkillUsage usage, int dist,
                                                      SkillCondition condition, float conditionValue,
                                                      bool checkCanBeAttackTarget);
  // The first of the skill's target list, without making the list; none when it would be empty.
  std::optional<ParameterComponent> FirstTarget(const ParameterComponent& attacker, Int3 pos,
                                                const SkillData& skillData, bool checkCanBeAttackTarget);
  // Everyone of `target` within `range` of pos, whichever way the attacker faces.
  const std::vector<ParameterComponent>& BuildTargetsInRange(const ParameterComponent& attacker, TargetType target,
                                                             TargetSort targetSort, TargetingFilter targetingFilter,
                                                             Int3 pos, int range);

  // Some living unit other than a nexus that the attacker could attack, which puts it ahead.
  bool HasEnemyInDirection(const ParameterComponent& attacker) const;

  // The same searches over every unit of the live-unit query, one by one: the indexed ones above
  // give the same answers, and fall back on these where positions lie too far apart to order.
  ecs::Entity FindAttackTargetByScan(const ParameterComponent& attacker) const;
  bool HasEnemyInDirectionByScan(const ParameterComponent& attacker) const;
  void CollectByScan(const ParameterComponent& attacker, const TargetQuery& query,
                     std::vector<ParameterComponent>& targets) const;

 private:
  static TargetQuery QueryOf(const ParameterComponent& attacker, Int3 pos, const SkillData& skillData,
                             bool checkCanBeAttackTarget);
  template <class Found>
  bool VisitByIndex(const ParameterComponent& attacker, const TargetQuery& query, Found&& found) const;
  bool CollectByIndex(const ParameterComponent& attacker, const TargetQuery& query,
                      std::vector<ParameterComponent>& targets) const;
  bool Qualifies(const ParameterComponent& attacker, const TargetQuery& query, bool attackerAtLaneEnd,
                 float attackerDirection, const ParameterComponent& unit) const;
};
