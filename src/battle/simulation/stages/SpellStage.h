#pragma once

#include "battle/simulation/stages/BattleStage.h"

// Spells at their start tick and at their hit tick.
class SpellStage final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  void Update(int tick);
};
