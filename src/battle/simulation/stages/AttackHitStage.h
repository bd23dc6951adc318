#pragma once

#include "battle/simulation/stages/BattleStage.h"

// Scheduled attack hits strike at their tick; a later one waits, an overdue one fails the tick.
class AttackHitStage final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  void Update(int tick);
};
