#include "battle/simulation/stages/UnitStage.h"

#include "battle/simulation/Battle.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/UnitTags.h"
#include "battle/simulation/rules/DefaultAttack.h"
#include "battle/simulation/rules/StatusEffects.h"
#include "battle/simulation/rules/Targeting.h"
#include "battle/simulation/rules/UnitEffects.h"
#include "battle/simulation/rules/UnitMovement.h"
#include "battle/simulation/stages/UnitSkills.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/World.h"

void UnitStage::UpdateUnit(int tick, ecs::Entity ent) {
  ecs::World& world = World();
  if (!world.Has<ParameterComponent>(ent)) return;
  ParameterComponent parameter = world.Get<ParameterComponent>(ent);
  if (parameter.hp < 1) return;

  if (parameter.selfDestroyTick >= 1 && parameter.selfDestroyTick == tick) {
    parameter.hp = 0;
    world.Set(ent, parameter);
    // Dead like any other fallen unit: no splash is spent on it and no cap counts it.
    if (parameter.unitType != UnitType::Nexus) world.Add(ent, DeadTag{});
    Events().selfDestroyed.Raise(EntityEventData{parameter.owner});
    return;
  }

  Events().unitUpdated.Raise(EntityEventData{ent});
  // Once for every unit that gets this far, before any of its own rules draws.
  GetBattle().Random().NextState();

  StatusEffects(System()).UpdateStatusEffect(tick, ent);
  if (UnitEffects::Has(world, ent, {StatusEffectType::Stun, StatusEffectType::Sleep, StatusEffectType::Bubble})) {
    return;
  }

  UnitSkills skills(System());
  if (skills.ProcessSkillMove(tick, ent)) return;
  if (skills.UseActiveSkill(tick, ent)) return;

  // A unit with a target never walks, even while its next attack is not yet due.
  if (!Targeting(System()).UpdateAttackTarget(ent).IsNull()) {
    DefaultAttack(System()).ProcessUnitAttack(tick, ent);
  } else if (!world.Get<ParameterComponent>(ent).notMoving) {
    UnitMovement(System()).ProcessNormalMove(tick, ent);
  }
}
