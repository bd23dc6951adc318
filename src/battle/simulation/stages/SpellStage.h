#pragma once

#include <vector>

#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/SpellComponent.h"
#include "battle/simulation/stages/BattleStage.h"
#include "foundation/balance/SpellData.h"

// Stage 9: a spell is announced at its start tick and cast at its hit tick, from its player's own
// nexus, with the numbers of its card's row for its stack (and the wave). The area spells reach
// every living enemy within the row's dist of that nexus; Recovery heals the nexus itself.
class SpellStage final : public BattleStage {
 public:
  using BattleStage::BattleStage;

  void Update(int tick);

  // Flat damage for the next tick.
  void ProcessSpell_Meteor(int tick, const ParameterComponent& nexusParameter, const SpellStackData& stackData);
  // Damage and a stun of `value` seconds.
  void ProcessSpell_Thunder(int tick, const ParameterComponent& nexusParameter, const SpellStackData& stackData);
  // Damage, a slow of `value` for `value2` seconds and a push of `value3` the way the nexus faces.
  void ProcessSpell_Tornado(int tick, const ParameterComponent& nexusParameter, const SpellStackData& stackData);
  // A heal of `value` for the nexus in the next tick.
  void ProcessSpell_Recovery(int tick, const ParameterComponent& nexusParameter, const SpellStackData& stackData);

 private:
  void Cast(int tick, const SpellComponent& spell);
  void StrikeArea(int tick, SpellAction action, const ParameterComponent& nexusParameter,
                  const SpellStackData& stackData);

  std::vector<ParameterComponent> _units;  // the living units in unit order, while a spell strikes
};
