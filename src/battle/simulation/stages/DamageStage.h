#pragma once

#include "battle/simulation/stages/BattleStage.h"

// Applies the damage items due this tick and removes them.
class DamageStage final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  void Update(int tick);
};
