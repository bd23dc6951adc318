/*
 * Resolves scheduled hit entities when their tick comes. Update takes a due hit out of the
 * schedule, drops it if a participant is missing or the attacker cannot strike, announces it, and
 * then passes it to DefaultAttack if the attacker's targeting filter reaches the target.
 */
#include "battle/simulation/stages/AttackHitStage.h"

#include <stdexcept>
#include <string>

#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/components/AttackHitComponent.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/rules/DefaultAttack.h"
#include "battle/simulation/rules/UnitEffects.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/World.h"

namespace {

// The nexus answers to its own flag alone; isAir is not looked at for it.
bool FilterReaches(TargetingFilter filter, const ParameterComponent& target) {
  if (target.unitType == UnitType::Nexus) return HasFlag(filter, TargetingFilter::Nexus);
  return HasFlag(filter, target.isAir ? TargetingFilter::Air : TargetingFilter::Ground);
}

}  // namespace

void AttackHitStage::Update(int tick) {
  ecs::World& world = World();
  for (ecs::Entity entity : System().AttackHitGroup().Entities()) {
    const AttackHitComponent hit = world.Get<AttackHitComponent>(entity);
    if (hit.tick > tick) continue;
    if (hit.tick < tick) {
      throw std::runtime_error("unhandled attack component. cur tick:" + std::to_string(tick) +
                               " attack:" + std::to_string(hit.tick));
    }
    // Queued before the checks below, so a hit that comes to nothing goes too; left in place it
    // would be overdue on the next tick and throw.
    Commands().DestroyEntity(entity);

    if (!world.Has<ParameterComponent>(hit.attacker) || !world.Has<ParameterComponent>(hit.target)) continue;
    // A stunned or bubbled attacker's swing comes to nothing; a sleeping one still strikes.
    if (UnitEffects::Has(world, hit.attacker, {StatusEffectType::Stun, StatusEffectType::Bubble})) continue;
    const ParameterComponent attacker = world.Get<ParameterComponent>(hit.attacker);
    if (attacker.hp <= 0) continue;

    // Raised ahead of the filter test, so listeners also hear of hits that the filter then stops.
    Events().attackHited.Raise(HitEventData{hit.attacker, hit.target, 0});
    // A dead target still takes the hit; its damage item is dropped when it lands.
    const ParameterComponent target = world.Get<ParameterComponent>(hit.target);
    if (!FilterReaches(attacker.targetingFilter, target)) continue;
    DefaultAttack(System()).ProcessHit(tick, hit, attacker, target);
  }
}
