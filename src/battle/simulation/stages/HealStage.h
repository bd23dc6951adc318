#pragma once

#include "battle/simulation/stages/BattleStage.h"

// Applies the heal items due this tick and removes them.
class HealStage final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  void Update(int tick);
};
