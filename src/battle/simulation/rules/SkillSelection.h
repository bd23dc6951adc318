#pragma once

#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/stages/BattleStage.h"
#include "foundation/balance/BalanceEnums.h"
#include "platform/ecs/Entity.h"

class BattleBalance;
struct SkillData;

// Starting skills. An active skill is cast by a unit that is free to act and follows its skill
// animation: one skill hit per hit moment. A triggered skill (every tick, on spawn, on damage, death
// or a kill) has a single hit on the next tick and no animation. Starting renews the cooldown,
// schedules the hits and raises skillStarted; what the skill does is decided when a hit comes due.
// Nothing here draws a random number.
class SkillSelection final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  // The skill `skill` of the hero of card `type`; SkillData::Null when the hero has none.
  static const SkillData& FindSkillData(const BattleBalance& balance, int type, int skill);

  // The index of the unit's first ready active skill that finds a target, or -1. On success
  // `primaryTarget` holds its first target; otherwise it is left as handed in.
  int SelectSkill(int tick, ecs::Entity entity, ParameterComponent& primaryTarget);
  // Casts that skill: holds the unit for the skill delay (and from walking for the move delay) and
  // schedules one hit per hit moment of its animation (Skill1 for the first skill, Skill2 for the
  // others). A nexus, or a unit still busy, casts nothing.
  bool UseActiveSkill(int tick, ecs::Entity entity);
  // Starts the unit's first ready skill of `usage` that finds a target, with one hit next tick.
  bool UseSkill(int tick, const ParameterComponent& parameter, SkillUsage usage);

 private:
  int LivingSummonCount(ecs::Entity master) const;
  int TicksAfter(int tick, float seconds) const;
};
