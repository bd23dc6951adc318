/*
 * Drives the wave cycle of a cooperative battle. Update opens the first wave and afterwards
 * watches the Blue nexus; when that has no hit points left, AdvanceCoopWave closes the wave,
 * empties the field, has ScheduleWave turn the next entries of the battle entity's task buffer
 * into spawners, and gives both nexus their new numbers. These changes go straight to the world
 * and not through the deferred buffer, so their order inside AdvanceCoopWave matters.
 */
#include "battle/simulation/stages/CoopStage.h"

#include <algorithm>
#include <cstdint>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleBalance.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleLookups.h"
#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/ECSExtensions.h"
#include "battle/simulation/components/DamageComponent.h"
#include "battle/simulation/components/MinionSpawnTaskData.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/SpawnerComponent.h"
#include "battle/simulation/components/UnitTags.h"
#include "battle/simulation/rules/RuleMath.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/World.h"

namespace {

// The units of one scheduled entry appear this many ticks apart.
constexpr int kSpawnSpacing = 5;

}  // namespace

void CoopStage::Update(ecs::Entity battleEntity, int tick) {
  if (GetBattle().Type() != BattleType::Coop) return;
  if (tick == 1) {
    AdvanceCoopWave(1, battleEntity);
    return;
  }
  if (tick < 2) return;
  ecs::World& world = World();
  for (ecs::Entity entity : System().UnitGroup().Entities()) {
    const ParameterComponent unit = world.Get<ParameterComponent>(entity);
    if (unit.unitType != UnitType::Nexus || unit.team != TeamType::Blue) continue;
    // The first Blue nexus found settles the tick. While the schedule still has entries,
    // AdvanceCoopWave heals it full, so one fall starts one wave.
    if (unit.hp > 0) return;
    AdvanceCoopWave(tick, battleEntity);
    // Told after the wave change, so the listener finds the nexus with its new values already set.
    if (_nexusFallListener) _nexusFallListener(entity);
    return;
  }
}

void CoopStage::AdvanceCoopWave(int tick, ecs::Entity battleEntity) {
  Battle& battle = GetBattle();
  if (battle.State() != BattleState::Playing) return;
  EventBus& events = Events();
  // The wave number is still 0 when tick 1 opens the battle, so no waveEnded is raised then. The
  // event has to come before SetWave to carry the number of the wave that ended.
  if (battle.Wave() >= 1) {
    const int seconds = Context().TickToTime(battle.Tick() - battle.WaveStartTick());
    events.waveEnded.Raise(WaveEndEventData{battle.Wave(), static_cast<float>(seconds)});
  }
  battle.SetWave(battle.Wave() + 1);

  // The field is cleared at once for the next wave: no damage, no events.
  ecs::World& world = World();
  for (ecs::Entity entity : System().UnitGroup().Entities()) {
    ParameterComponent unit = world.Get<ParameterComponent>(entity);
    if (unit.unitType == UnitType::Nexus) continue;
    unit.hp = 0;
    world.Set(entity, unit);
    // Dead like any other fallen unit, so the next wave's splash and summon caps skip it.
    world.Add(entity, DeadTag{});
  }
  // Both groups must be emptied before ScheduleWave runs, or the new wave's spawners would be
  // destroyed with the old ones. Leftover damage would otherwise land on the renewed nexus.
  for (ecs::Entity entity : System().DamageGroup().Entities()) world.DestroyEntity(entity);
  for (ecs::Entity entity : System().SpawnerGroup().Entities()) world.DestroyEntity(entity);

  // This asks whether the whole schedule is used up, not whether this wave has entries: a wave
  // number without entries still starts, with no minions, as long as later ones remain.
  if (!world.HasBuffer<MinionSpawnTaskData>(battleEntity) ||
      world.GetBuffer<MinionSpawnTaskData>(battleEntity).IsEmpty()) {
    events.battleEnded.Raise(static_cast<int>(TeamType::Red));
    return;
  }
  // Stays -1 in waveStarted when the wave has no boss; otherwise it is the boss's card type.
  int boss = -1;
  ScheduleWave(tick, battleEntity, battle.Wave(), boss);
  events.waveStarted.Raise(WaveStartEventData{battle.Wave(), boss});

  const BalanceData& data = Balance().Data();
  const int wave = battle.Wave();
  ChangeNexusAttackAndMaxHp(TeamType::Red, BattleLookups::GetNexusAttack(data, BattleType::Coop, TeamType::Red, wave),
                            BattleLookups::GetNexusHp(data, BattleType::Coop, TeamType::Red, 0, wave), false);
  ChangeNexusAttackAndMaxHp(TeamType::Blue,
                            BattleLookups::GetNexusAttack(data, BattleType::Coop, TeamType::Blue, wave),
                            BattleLookups::GetNexusHp(data, BattleType::Coop, TeamType::Blue, 0, wave), true);
}

// From the end of the list to its front, so that the entry nearest the end gets the lowest ids and
// the boss nearest the front is the one announced.
void CoopStage::ScheduleWave(int tick, ecs::Entity battleEntity, int wave, int& boss) {
  ecs::World& world = World();
  Battle& battle = GetBattle();
  auto tasks = world.GetBuffer<MinionSpawnTaskData>(battleEntity);
  // Going backwards also makes RemoveAt harmless to the loop: the entries still to be visited keep
  // their index.
  for (int i = tasks.Length() - 1; i >= 0; --i) {
    const MinionSpawnTaskData task = tasks[i];
    if (task.wave != wave) continue;
    tasks.RemoveAt(i);
    // A card whose spawnCount is 0 still brings one unit.
    const int count = std::max(1, Balance().GetCard(task.type).hero.spawnCount);
    const int due = rule_math::Add(tick, task.delay);
    for (int n = 0; n < count; ++n) {
      // At tick 200 a delay of 30 and a count of 3 give spawns at 230, 235 and 240.
      world.CreateEntity(SpawnerComponent::CreateMinion(battle, rule_math::Add(due, kSpawnSpacing * n), task.type,
                                                        task.level, task.atkRatio, task.hpRatio, task.scaleRatio,
                                                        task.isBoss));
    }
    if (task.isBoss) boss = task.type;
  }
}

void CoopStage::ChangeNexusAttackAndMaxHp(TeamType team, int newAttack, int newMaxHp, bool fullRecovery) {
  ecs::World& world = World();
  const ecs::Entity entity = ECSExtensions::FindNexus(world, team);
  if (entity.IsNull()) return;
  ParameterComponent nexus = world.Get<ParameterComponent>(entity);
  // The damage it had taken carries over unless it is healed full.
  const std::int64_t kept = std::int64_t{nexus.hp} + newMaxHp - nexus.maxHp;
  nexus.hp = fullRecovery ? newMaxHp : rule_math::Saturate(std::min<std::int64_t>(newMaxHp, kept));
  nexus.attack = newAttack;
  nexus.maxHp = newMaxHp;
  world.Set(entity, nexus);
}
