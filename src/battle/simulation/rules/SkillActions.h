#pragma once

#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/stages/BattleStage.h"
#include "foundation/balance/SkillActionData.h"
#include "foundation/events/BattleEventData.h"
#include "platform/ecs/Entity.h"

// What one action of a skill does to one target of a skill hit. Every action works on the copies
// of the two units handed in, so it does not see what an earlier action of the same hit wrote.
// Damage and healing become items applied on the next tick; shields, pushes, status effects and a
// self-destruction change the units at once.
class SkillActions final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  // Three gates, then the action: only damage acts on the later hits of a cast; the action's
  // condition on the target or on the hit's number of targets; its percent chance (one draw when
  // the chance is 1 or more). Actions of a kind the battle has no rule for (None, Aoe) do nothing.
  void ProcessSkillAction(int tick, const ParameterComponent& attackerParameter,
                          const ParameterComponent& targetParameter, int skill, int hitNo, int targetCount,
                          const SkillActionData& action);

  // One damage item at the action's rate; nothing for a target without hit points.
  bool ProcessSkillAction_Damage(int tick, const ParameterComponent& attacker, const ParameterComponent& target,
                                 int skill, const SkillActionData& actionData);
  // Against a nexus the nexus rate, against a hero a rate drawn between the bounds.
  bool ProcessSkillAction_RandomDamage(int tick, const ParameterComponent& attacker, const ParameterComponent& target,
                                       int skill, const SkillActionData& actionData);
  bool ProcessSkillAction_Heal(int tick, const ParameterComponent& attacker, const ParameterComponent& target,
                               const SkillActionData& action);
  bool ProcessSkillAction_Shove(const ParameterComponent& attacker, const ParameterComponent& target,
                                const SkillActionData& action);
  // Kills the target through a damage item of its hit points, and puts the target's record back as
  // the copy holds it when the tick ends. The caster may gain a shield. Never a nexus.
  bool ProcessSkillAction_InstantKill(int tick, const ParameterComponent& attackerParameter,
                                      const ParameterComponent& targetParameter, int skill,
                                      const SkillActionData& action);
  // Replaces the target's shield, larger or smaller.
  void ProcessSkillAction_GetShield(const ParameterComponent& targetParameter, const SkillActionData& action);
  // Each effect of the list with its own chance.
  void ProcessSkillAction_StatusEffect(int tick, const ParameterComponent& invokerParameter,
                                       const ParameterComponent& targetParameter, const SkillActionData& action);
  // A spawner of the drawn card type, due next tick, for the summoner (the target). A summoned unit
  // summons nothing and draws nothing.
  bool ProcessSkillAction_Summon(int tick, const ParameterComponent& targetParameter, const SkillActionData& action);
  // Starts a dash of the caster unless one is under way.
  bool ProcessSkillAction_Move(const ParameterComponent& attacker, int skill, const SkillActionData& action);
  // The caster drops to 0 hit points and hurts and pushes every enemy within range.
  bool ProcessSkillAction_SelfDestruct(int tick, const ParameterComponent& attacker, int skill,
                                       const SkillActionData& action);

 private:
  bool PassesChance(int chance);
  void ScheduleDamage(int tick, DamageType type, ecs::Entity attacker, ecs::Entity target, int dmg, int skill);
};
