#pragma once

#include <vector>

#include "battle/simulation/Int3.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/SkillHitComponent.h"
#include "battle/simulation/stages/BattleStage.h"
#include "foundation/balance/BalanceEnums.h"

struct AoeData;
struct ProjectileData;
struct SkillData;

// Stage 8: every skill hit that has come due finds the skill's targets as they stand now and, per
// target, runs the skill's actions, fires at most one of its projectiles and lays its area effects.
// A hit of a caster that is gone or dead comes to nothing, unless its skill was cast on the death.
class SkillHitStage final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  // Visits the hits in storage order; a hit whose tick has passed is carried out as well.
  void Update(int tick);

  // The index of the projectile a draw of `r` (0 to 99) fires: the first whose chance is 0, or whose
  // running sum of chances reaches r; -1 when none does.
  static int PickProjectile(const std::vector<ProjectileData>& projectiles, int r);

 private:
  void ProcessHit(int tick, const SkillHitComponent& hit);

  // Skill projectiles and areas act through the projectile and area rules.
  void CreateSkillProjectile(const ParameterComponent& attacker, const ParameterComponent& target,
                             const SkillData& skillData, int index, const ProjectileData& projectile);
  void CreateDummySkillProjectile(const ParameterComponent& attacker, Int3 targetPos, const SkillData& skillData);
  void CreateAoe(int tick, const ParameterComponent& attacker, const AoeData& aoeData,
                 TargetingFilter targetingFilter, Int3 pos);

  // The hit's own copy of its targets: an action may build another list meanwhile.
  std::vector<ParameterComponent> _targets;
};
