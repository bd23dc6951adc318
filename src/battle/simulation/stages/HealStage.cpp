/*
 * Works through the heal items: each is queued for removal, turned into an amount, added to its
 * living target up to the maximum and announced. The new value is written at once, so several
 * heals on one unit in the same tick add up. A nexus also has its hit points copied to the Battle.
 */
#include "battle/simulation/stages/HealStage.h"

#include <algorithm>
#include <cstdint>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/components/HealComponent.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/rules/RuleMath.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/World.h"

void HealStage::Update(int tick) {
  ecs::World& world = World();
  for (ecs::Entity entity : System().HealGroup().Entities()) {
    const HealComponent item = world.Get<HealComponent>(entity);
    if (item.tick < tick) continue;
    Commands().DestroyEntity(entity);

    // The healer may be gone; the heal still lands. The dead are not healed.
    if (!world.Has<ParameterComponent>(item.target)) continue;
    ParameterComponent target = world.Get<ParameterComponent>(item.target);
    if (target.hp <= 0) continue;

    // A percent above 0 is a fraction of the maximum and overrides amt: 0.25 of 1000 heals 250. A
    // negative amt counts as 0, so a heal cannot hurt.
    const int heal = item.percent > 0.0f ? rule_math::Truncate(item.percent * static_cast<float>(target.maxHp))
                                         : std::max(0, item.amt);
    // With 900 of 1000 and a heal of 250 the target ends at 1000, while the event below reports
    // 250.
    target.hp = rule_math::Saturate(std::min(std::int64_t{target.hp} + heal, std::int64_t{target.maxHp}));
    world.Set(item.target, target);
    if (target.unitType == UnitType::Nexus && GetBattle().GetHp(target.team) != target.hp) {
      GetBattle().SetHp(target.team, target.hp);
    }
    // The heal as computed, also when the maximum cut it short.
    Events().healed.Raise(HealEventData{item.healer, item.target, heal, target.hp});
  }
}
