/*
 * Turns due spawners into hero units. For each due spawner, Update finds the player and the team's
 * lane buffer, creates the units through UnitBootstrap, uses each unit's OnSpawn skills and then
 * raises unitSpawned for it. The team's unitCreatedCount carries the lane rotation from one
 * spawner to the next. An unknown player or a team without lanes ends the update with an
 * exception.
 */
#include "battle/simulation/stages/SpawnerStage.h"

#include <stdexcept>
#include <string>

#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/ECSExtensions.h"
#include "battle/simulation/bootstrap/UnitBootstrap.h"
#include "battle/simulation/components/Lane.h"
#include "battle/simulation/components/TeamComponent.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/World.h"

void SpawnerStage::Update(ecs::Entity, int tick) {
  ecs::World& world = World();
  for (ecs::Entity entity : System().SpawnerGroup().Entities()) {
    const SpawnerComponent spawner = world.Get<SpawnerComponent>(entity);
    if (spawner.tick < tick) {
      throw std::runtime_error("cannot process spawner. tick is old. spanwerTick:" + std::to_string(spawner.tick) +
                               " curTick:" + std::to_string(tick));
    }
    if (spawner.tick > tick) continue;
    // Deferred: the later stages of this tick still see the spawner.
    Commands().DestroyEntity(entity);

    const PlayerComponent player = ECSExtensions::FindPlayer(world, spawner.playerNo);
    if (player == PlayerComponent::Null) throw std::runtime_error("no player. no:" + std::to_string(spawner.playerNo));
    TeamComponent team = world.Get<TeamComponent>(player.teamEntity);
    const ecs::DynamicBuffer<Lane> lanes = world.GetBuffer<Lane>(player.teamEntity);
    if (lanes.IsEmpty()) throw std::runtime_error("the team of player " + std::to_string(player.playerNo) + " has no lane");
    // Each team takes its lanes in turn, across all its spawners, in spawn order.
    for (int i = 0; i < spawner.count; ++i) {
      // With 3 lanes and unitCreatedCount at 4, a spawner of 3 units uses the lane indexes 1, 2
      // and 0.
      const Lane lane = lanes[(team.unitCreatedCount + i) % lanes.Length()];
      const ecs::Entity unit = UnitBootstrap::CreateHero(CurrentWorld(), tick, player, spawner, lane);
      System().Skills().UseSkill(tick, world.Get<ParameterComponent>(unit), SkillUsage::OnSpawn);
      Events().unitSpawned.Raise({unit});
    }
    team.unitCreatedCount += spawner.count;
    // Stored before the next spawner is visited, so a second spawner of this team in the same tick
    // continues with the lane after this one's last.
    world.Set(player.teamEntity, team);
  }
}
