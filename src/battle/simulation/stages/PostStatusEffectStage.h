#pragma once

#include "battle/simulation/stages/BattleStage.h"

// Deferred team changes due this tick.
class PostStatusEffectStage final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  void Update(int tick);
};
