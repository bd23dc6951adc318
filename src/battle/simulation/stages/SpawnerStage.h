#pragma once

#include "battle/simulation/components/SpawnerComponent.h"
#include "battle/simulation/stages/BattleStage.h"
#include "platform/ecs/Entity.h"

// Stage 1: every spawner whose tick has come creates its units and goes; a later one waits.
class SpawnerStage final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  // Visits the spawners in storage order. Throws for a spawner whose tick has passed unprocessed.
  void Update(ecs::Entity battleEntity, int tick);
};
