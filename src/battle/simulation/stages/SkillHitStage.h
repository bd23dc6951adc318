#pragma once

#include "battle/simulation/stages/BattleStage.h"

// Scheduled skill hits.
class SkillHitStage final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  void Update(int tick);
};
