#pragma once

#include "battle/simulation/stages/BattleStage.h"

// Area effects at their end tick: the time bomb and the area event.
class AoeStage final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  void Update(int tick);
};
