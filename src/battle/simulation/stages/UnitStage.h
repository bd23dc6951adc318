#pragma once

#include "battle/simulation/stages/BattleStage.h"
#include "platform/ecs/Entity.h"

// The per-unit update of the unit stage, called once per living unit in unit order: status effects,
// skill movement, active skills, target choice, the attack and walking.
class UnitStage final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  void UpdateUnit(int tick, ecs::Entity ent);
};
