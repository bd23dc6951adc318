/*
 * Answers lookups by scanning the world's shared queries anew on each call. The nexus and player
 * searches stop at the first match and return a null value when nothing fits, while the hero count
 * gathers ids from units, spawners and the battle's command queue and merges them.
 */
#include "battle/simulation/ECSExtensions.h"

#include <algorithm>
#include <vector>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/SpawnerComponent.h"
#include "battle/simulation/components/UnitTags.h"
#include "platform/ecs/World.h"

namespace {

// The caller's predicate selects by side or by team. The query admits only entities that have a
// ParameterComponent, which is why the result of Find is dereferenced unchecked.
template <class Match>
ecs::Entity FirstNexus(ecs::World& world, Match match) {
  for (ecs::Entity entity : world.SharedQuery(ecs::With<NexusTag, ParameterComponent>{}).Entities()) {
    if (match(*world.Find<ParameterComponent>(entity))) return entity;
  }
  return ecs::Entity::Null;
}

}  // namespace

ecs::Entity ECSExtensions::FindNexus(ecs::World& world, SideType side) {
  return FirstNexus(world, [side](const ParameterComponent& nexus) { return nexus.side == side; });
}

ecs::Entity ECSExtensions::FindNexus(ecs::World& world, TeamType team) {
  return FirstNexus(world, [team](const ParameterComponent& nexus) { return nexus.team == team; });
}

PlayerComponent ECSExtensions::FindPlayer(ecs::World& world, int playerNo) {
  for (ecs::Entity entity : world.SharedQuery(ecs::With<PlayerComponent>{}).Entities()) {
    const PlayerComponent& player = *world.Find<PlayerComponent>(entity);
    if (player.playerNo == playerNo) return player;
  }
  return PlayerComponent::Null;
}

int ECSExtensions::GetHeroCount(BattleContext& context, int playerNo) {
  ecs::World& world = context.EntityWorld();
  std::vector<int> ids;
  // Asked on every card a player tries, which a bot at its hero limit does every tick.
  world.SharedQuery(ecs::With<ParameterComponent, HeroTag>{})
      .ForEach<const ParameterComponent>([&](ecs::Entity, const ParameterComponent& unit) {
        // A hero at zero hp frees its slot, unless a spawner or a queued command still carries the
        // same id.
        if (unit.playerNo == playerNo && unit.hp > 0) ids.push_back(unit.id);
      });
  world.SharedQuery(ecs::With<SpawnerComponent>{}).ForEach<const SpawnerComponent>([&](ecs::Entity, const SpawnerComponent& spawner) {
    if (spawner.playerNo == playerNo) ids.push_back(spawner.id);
  });
  for (const Core::BattleCommand& command : context.GetBattle().CommandQueue()) {
    if (command.playerNo == playerNo && context.Balance().GetCard(command.type).category != CardCategory::Spell) {
      ids.push_back(command.id);
    }
  }
  std::sort(ids.begin(), ids.end());
  // unique drops only adjacent repeats, hence the sort: ids 7, 9, 7 become 7, 7, 9 and count as 2.
  return static_cast<int>(std::unique(ids.begin(), ids.end()) - ids.begin());
}
