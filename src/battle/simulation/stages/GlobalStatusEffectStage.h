#pragma once

#include "battle/simulation/stages/BattleStage.h"

// Effects put on every living enemy, due this tick.
class GlobalStatusEffectStage final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  void Update(int tick);
};
