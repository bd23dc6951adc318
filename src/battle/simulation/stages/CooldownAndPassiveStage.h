#pragma once

#include "battle/simulation/stages/BattleStage.h"

// Every living unit fires its first ready passive (OnUpdate) skill that has targets.
class CooldownAndPassiveStage final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  void Update(int tick);
};
