#pragma once

#include "battle/simulation/components/SkillMoveBufferData.h"
#include "battle/simulation/stages/BattleStage.h"
#include "platform/ecs/Entity.h"

// A dash that a skill started: for its ticks the unit's own update moves it at the dash speed
// instead of acting, hurts and pushes the enemies it passes at a fixed interval (each once per
// dash), and at its end may blow the unit up and give it a status effect.
class SkillMovement final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  // One tick of the unit's dash; true while it dashes (this tick's update ends there).
  bool ProcessSkillMove(int tick, ecs::Entity entity);
  // A pulse: damages and pushes the fresh enemies within the dash's damage range.
  void ProcessSkillMoveDamage(int tick, ecs::Entity entity, const SkillMoveBufferData& data);
  // The end of the dash: the unit stands for the move delay, blows up when the dash says so, and
  // takes the dash's status effect.
  void PostProcessSkillMove(int tick, ecs::Entity entity, const SkillMoveBufferData& data);
};
