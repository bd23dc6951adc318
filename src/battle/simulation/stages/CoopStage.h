#pragma once

#include "battle/simulation/stages/BattleStage.h"
#include "platform/ecs/Entity.h"

// The waves of a cooperative battle.
class CoopStage final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  void Update(ecs::Entity battleEntity, int tick);
};
