/*
 * Spreads a queued effect over the source's enemies. On the item's tick Update queues its removal,
 * reads the source, builds one StatusEffectData from the item's type and time, and offers it to
 * StatusEffects for each enemy with hit points left.
 */
#include "battle/simulation/stages/GlobalStatusEffectStage.h"

#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/components/GlobalStatusEffectComponent.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/rules/StatusEffects.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/World.h"

// Every living enemy of the source gets the effect; the adding rules spare the nexus and the
// crowd-control immune.
void GlobalStatusEffectStage::Update(int tick) {
  ecs::World& world = World();
  StatusEffects effects(System());
  for (ecs::Entity entity : System().GlobalStatusEffectGroup().Entities()) {
    const GlobalStatusEffectComponent item = world.Get<GlobalStatusEffectComponent>(entity);
    // Matches one tick exactly, so an item is never applied early or late.
    if (item.tick != tick) continue;
    Commands().DestroyEntity(entity);
    // Without its source the effect is lost, as the team to spare is read from there; the item is
    // already queued for removal.
    if (!world.Has<ParameterComponent>(item.entity)) continue;
    const ParameterComponent invoker = world.Get<ParameterComponent>(item.entity);

    StatusEffectData effect;
    effect.type = item.type;
    effect.keepTime = item.time;
    for (ecs::Entity unitEntity : System().UnitGroup().Entities()) {
      const ParameterComponent unit = world.Get<ParameterComponent>(unitEntity);
      if (unit.team == invoker.team || unit.hp < 1) continue;
      effects.AddStatusEffect(tick, invoker, unit, effect, false);
    }
  }
}
