#pragma once

#include "battle/simulation/stages/BattleStage.h"
#include "platform/ecs/Entity.h"

// The scripted nexus shoves of the battle entity's shove list.
class NexusActionStage final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  void Update(ecs::Entity battleEntity, int tick);
};
