/*
 * Works through the damage items and turns each into a result on its target. An item is dropped if
 * a participant is missing or the target is dead, answered with immuned if the target is
 * invincible, and otherwise tested for evasion and blocking before DamageRules applies it. Nexus
 * hit points are then copied to the Battle.
 */
#include "battle/simulation/stages/DamageStage.h"

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/components/DamageComponent.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/rules/DamageRules.h"
#include "battle/simulation/rules/UnitEffects.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/World.h"

void DamageStage::Update(int tick) {
  ecs::World& world = World();
  DamageRules rules(System());
  for (ecs::Entity entity : System().DamageGroup().Entities()) {
    const DamageComponent item = world.Get<DamageComponent>(entity);
    // Items are always made for the next tick; one that is older stays as it is.
    if (item.tick < tick) continue;
    // Queued before the checks, so the item is used up whatever comes of it.
    Commands().DestroyEntity(entity);

    if (!world.Has<ParameterComponent>(item.attacker) || !world.Has<ParameterComponent>(item.target)) continue;
    const ParameterComponent attacker = world.Get<ParameterComponent>(item.attacker);
    ParameterComponent target = world.Get<ParameterComponent>(item.target);
    if (target.hp <= 0) continue;
    if (UnitEffects::Has(world, item.target, {StatusEffectType::Invincible})) {
      Events().immuned.Raise(EntityEventData{item.target});
      continue;
    }

    // Each test draws only in its own conditions, in this order.
    const bool isEvade = rules.IsEvade(item);
    // The block tests run even after an evasion, because the event reports both flags; the ranged
    // test is left out once the melee one has blocked.
    bool blocked = rules.IsBlockedMeleeAttack(item.type, target);
    if (!blocked) blocked = rules.IsBlockedRangeAttack(item.type, target);

    // An evaded or blocked item skips ApplyDamage but still raises damaged, with amount 0.
    const int amt = isEvade || blocked ? 0 : rules.ApplyDamage(tick, item, target, attacker);
    Events().damaged.Raise(
        DamagedEventData{item.type, item.attacker, item.target, amt, target.hp, item.skill, isEvade, blocked});
    if (target.unitType == UnitType::Nexus && GetBattle().GetHp(target.team) != target.hp) {
      GetBattle().SetHp(target.team, target.hp);
    }
  }
}
