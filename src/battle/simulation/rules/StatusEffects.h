#pragma once

#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/stages/BattleStage.h"
#include "foundation/balance/StatusEffectData.h"
#include "platform/ecs/Entity.h"

// Putting status effects on units and ageing them. AddStatusEffect is the one way an effect gets
// onto a unit: skills, projectiles, spells and the global stage all come through here.
class StatusEffects final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  // Adds, replaces or refreshes `statusEffect` on target.owner. A nexus takes nothing, a
  // crowd-control-immune unit no crowd control, an invincible unit no debuff. Stun, Sleep and Bubble
  // replace one another; a second Confuse restarts the first; other types replace their kind unless
  // `stackable`, up to the effect's maxStackCount. A full stack of ReshapeAbility transforms the unit.
  void AddStatusEffect(int tick, const ParameterComponent& invoker, const ParameterComponent& target,
                       const StatusEffectData& statusEffect, bool stackable);
  // One tick of the unit's effects: each lives its lifetime in ticks; a Sleep heals every second
  // and, when it runs out, stuns every living enemy in the next tick.
  void UpdateStatusEffect(int tick, ecs::Entity entity);

 private:
  void Transform(int tick, const ParameterComponent& target, const StatusEffectData& statusEffect);
};
