#pragma once

#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/stages/BattleStage.h"
#include "foundation/balance/BalanceEnums.h"

// Casting skills: the triggered skills that other rules ask for (on spawn, on damage, on death, on a
// kill, every tick) and the active casts of the unit stage.
class SkillCasting final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  // The unit's first ready skill of that usage, when it has targets; true when one was used.
  bool UseSkill(int tick, const ParameterComponent& parameter, SkillUsage usage);
};
