#pragma once

#include "battle/simulation/stages/BattleStage.h"
#include "platform/ecs/Entity.h"

// The skill steps of a unit's own update: a dash under way, then an active cast. Each returns true
// when it took the unit's turn, and the unit then neither attacks nor walks this tick.
class UnitSkills final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  // One tick of a skill movement; true while the unit is dashing.
  bool ProcessSkillMove(int tick, ecs::Entity entity);
  // Casts the unit's first ready active skill that finds a target; true when it cast.
  bool UseActiveSkill(int tick, ecs::Entity entity);
};
