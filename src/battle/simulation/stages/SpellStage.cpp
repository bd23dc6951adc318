/*
 * Runs the spell entities and turns a cast into new damage and heal entities, queued in the
 * command buffer and stamped with the tick after the cast. Update compares the tick with the
 * spell's two ticks, Cast collects the nexus parameters and the card's stack row, and a switch
 * picks the handler. Three handlers share StrikeArea, where the action decides only which effects
 * come on top of the damage.
 */
#include "battle/simulation/stages/SpellStage.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleBalance.h"
#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/BattleUtils.h"
#include "battle/simulation/ECSExtensions.h"
#include "battle/simulation/components/DamageComponent.h"
#include "battle/simulation/components/HealComponent.h"
#include "battle/simulation/rules/RuleMath.h"
#include "battle/simulation/rules/SkillShove.h"
#include "battle/simulation/rules/StatusEffects.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/World.h"

namespace {

// Serves the exception text in Cast: None is spelled out, another value appears as its number.
std::string ActionName(SpellAction action) {
  if (action == SpellAction::None) return "None";
  return std::to_string(static_cast<int>(action));
}

StatusEffectData Effect(StatusEffectType type, float value, float keepTime) {
  StatusEffectData effect;
  effect.type = type;
  effect.value = value;
  effect.keepTime = keepTime;
  return effect;
}

}  // namespace

void SpellStage::Update(int tick) {
  ecs::World& world = World();
  for (ecs::Entity entity : System().SpellGroup().Entities()) {
    // Listeners of spellStarted run inside this loop, so an entity is checked again just before
    // its component is read.
    if (!world.Exists(entity)) continue;
    const SpellComponent spell = world.Get<SpellComponent>(entity);
    // The two tests are independent: a spell whose startTick equals its hitTick is announced and
    // cast in one tick, in that order.
    if (tick == spell.startTick) Events().spellStarted.Raise(EntityEventData{entity});
    if (tick == spell.hitTick) {
      // Queued ahead of the cast, so the spell is spent even when Cast returns early for want of a
      // nexus. Cast works on the copy taken above.
      Commands().DestroyEntity(entity);
      Cast(tick, spell);
    } else if (tick > spell.hitTick) {
      // Its moment has passed and can never come again.
      Commands().DestroyEntity(entity);
    }
  }
}

void SpellStage::Cast(int tick, const SpellComponent& spell) {
  ecs::World& world = World();
  const PlayerComponent player = ECSExtensions::FindPlayer(world, spell.playerNo);
  const ecs::Entity nexus = ECSExtensions::FindNexus(world, player.team);
  // A spell works from its player's nexus; without one there is nothing to cast from.
  if (player.entity.IsNull() || nexus.IsNull() || !world.Has<ParameterComponent>(nexus)) return;
  const ParameterComponent nexusParameter = world.Get<ParameterComponent>(nexus);
  const CardData& card = Balance().GetCard(spell.type);
  const SpellStackData stackData = card.spell.GetStack(spell.stack, GetBattle().Wave());
  switch (card.spell.action) {
    case SpellAction::Meteor: return ProcessSpell_Meteor(tick, nexusParameter, stackData);
    case SpellAction::Thunder: return ProcessSpell_Thunder(tick, nexusParameter, stackData);
    case SpellAction::Tornado: return ProcessSpell_Tornado(tick, nexusParameter, stackData);
    case SpellAction::Recovery: return ProcessSpell_Recovery(tick, nexusParameter, stackData);
    case SpellAction::None: break;
  }
  // Reached by None and by a value outside the enumeration, since each handled action has returned
  // from the switch.
  throw std::logic_error(ActionName(card.spell.action) + " not supported.");
}

void SpellStage::ProcessSpell_Meteor(int tick, const ParameterComponent& nexusParameter,
                                     const SpellStackData& stackData) {
  StrikeArea(tick, SpellAction::Meteor, nexusParameter, stackData);
}

void SpellStage::ProcessSpell_Thunder(int tick, const ParameterComponent& nexusParameter,
                                      const SpellStackData& stackData) {
  StrikeArea(tick, SpellAction::Thunder, nexusParameter, stackData);
}

void SpellStage::ProcessSpell_Tornado(int tick, const ParameterComponent& nexusParameter,
                                      const SpellStackData& stackData) {
  StrikeArea(tick, SpellAction::Tornado, nexusParameter, stackData);
}

void SpellStage::ProcessSpell_Recovery(int tick, const ParameterComponent& nexusParameter,
                                       const SpellStackData& stackData) {
  ecs::CommandBuffer& commands = Commands();
  // The nexus's owner entity is passed twice because the heal comes from the nexus and goes to it;
  // no unit list or distance is involved.
  commands.Add(commands.CreateEntity(),
               HealComponent{nexusParameter.owner, nexusParameter.owner, rule_math::Truncate(stackData.value), 0.0f,
                             rule_math::Add(tick, 1)});
}

// Flat damage, no rate and no draw: a spell hits the same on every client without touching the
// battle's generator.
void SpellStage::StrikeArea(int tick, SpellAction action, const ParameterComponent& nexusParameter,
                            const SpellStackData& stackData) {
  System().UnitGroup().ToComponentArray(_units);
  // The damage entities, effects and shoves below are made in this order, so it must not depend on
  // how the group stores its units. The list holds copies taken before the first hit, so a shove
  // in this strike cannot change a later distance test.
  std::stable_sort(_units.begin(), _units.end(), BattleSystem::UnitComparer);
  ecs::CommandBuffer& commands = Commands();
  StatusEffects effects(System());
  SkillShove shove(System());
  for (const ParameterComponent& unit : _units) {
    if (!nexusParameter.CanBeSpellTarget(unit)) continue;
    // The edge belongs to the area: with a dist of 300, a unit at 300 is hit and one at 301 is
    // not.
    if (BattleUtils::DistanceTo(nexusParameter.position, unit.position) > stackData.dist) continue;
    commands.Add(commands.CreateEntity(), DamageComponent{DamageType::Spell, nexusParameter.owner, unit.owner,
                                                          stackData.damage, 0, rule_math::Add(tick, 1)});
    if (action == SpellAction::Thunder) {
      // The row's columns change meaning with the action: for Thunder `value` is the duration and
      // the strength is 0, while for Tornado `value` is the strength and `value2` the duration.
      effects.AddStatusEffect(tick, nexusParameter, unit, Effect(StatusEffectType::Stun, 0.0f, stackData.value), true);
    } else if (action == SpellAction::Tornado) {
      effects.AddStatusEffect(tick, nexusParameter, unit,
                              Effect(StatusEffectType::DecMoveSpeed, stackData.value, stackData.value2), true);
      shove.DoShove(nexusParameter, unit, SkillActionTargetType::Target, rule_math::Truncate(stackData.value3));
    }
  }
}
