#pragma once

#include "battle/simulation/stages/BattleStage.h"

// Changes of scale, hit points and attack; not handed the tick.
class ReshapeAbilityStage final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  void Update();
};
