#pragma once

#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/stages/BattleStage.h"
#include "foundation/balance/BalanceEnums.h"

// The push of one unit along the battlefield, away from where the acting unit faces: skills push
// their targets (or make the caster recoil), dashes push what they pass, and time bombs and the
// Tornado spell push the same way.
class SkillShove final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  // Target: moves targetParameter by shoveDist in the direction attackerParameter faces; a nexus is
  // never moved (false). Self: moves attackerParameter back against its own facing. The moved unit
  // is held at its lane's bound ahead of it and its whole record is written at once from the copy
  // handed in, so the copy must be current.
  bool DoShove(ParameterComponent attackerParameter, ParameterComponent targetParameter, SkillActionTargetType target,
               int shoveDist);
};
