#pragma once

#include "battle/simulation/stages/BattleStage.h"

// Stage 2: per player, the energy shown, the first hand, energy charging, the next card and its
// refill or merge, and the bot.
class PlayerStage final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  void Update(int tick);
};
