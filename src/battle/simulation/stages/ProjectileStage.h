#pragma once

#include "battle/simulation/stages/BattleStage.h"

// Flight, hits and explosions of every projectile.
class ProjectileStage final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  void Update(int tick);
};
