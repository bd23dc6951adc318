/*
 * Sets up a battle and keeps its clients in lockstep. Initialize creates the battle entity, teams,
 * players and nexuses, then the lanes, spawn points and schedules that depend on them. From then
 * on Advance is asked before each tick: at fixed intervals Synchronize packs the queued local
 * commands into a step, and one interval later AdvanceStep applies that step, provided the data it
 * needs has arrived. Meanwhile the alive timer reports to the server and, when the wait grows too
 * long, asks to go on as a single battle. Fail records the first failure, after which no tick
 * runs.
 */
#include "battle/simulation/BattleWorld.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleLookups.h"
#include "battle/simulation/BattlePrompts.h"
#include "battle/simulation/BattleRandom.h"
#include "battle/simulation/BattleUtils.h"
#include "battle/simulation/ECSExtensions.h"
#include "battle/simulation/bootstrap/PlayerBootstrap.h"
#include "battle/simulation/bootstrap/UnitBootstrap.h"
#include "battle/simulation/bootstrap/UnitViews.h"
#include "battle/simulation/components/BattleComponent.h"
#include "battle/simulation/components/Lane.h"
#include "battle/simulation/components/MinionSpawnTaskData.h"
#include "battle/simulation/components/NexusActionBufferElement.h"
#include "battle/simulation/components/PlayerComponent.h"
#include "battle/simulation/components/SpawnerComponent.h"
#include "battle/simulation/components/SpellComponent.h"
#include "battle/simulation/components/TeamComponent.h"
#include "battle/simulation/rules/RuleMath.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/World.h"

namespace {

// The units of one hero card appear this many ticks apart.
constexpr int kSpawnInterval = 5;
// CheckAlive counts this answer as handled and changes nothing, so the battle goes on waiting for
// the peer's step data.
constexpr int kOpponentReturned = 128;
// A sender whose commands may be for any player.
constexpr int kAnyPlayer = -1;
// Both the step exchange and the switch to a single battle answer this code with the same prompt.
constexpr int kBattleTokenNotFound = 301;
constexpr const char* kTokenNotFoundKey = "ERROR_BattleTokenNotFound";

// A given seed makes the hands repeatable. This generator is separate from the battle's random
// state, which clients compare, so drawing cards cannot set them apart.
eng::Random MakeHandRandom(const std::optional<std::uint64_t>& seed) {
  return seed ? eng::Random(*seed) : eng::Random();
}

// A value outside the enum is shown as its number, so the error text still tells what arrived.
std::string CategoryName(CardCategory category) {
  switch (category) {
    case CardCategory::None: return "None";
    case CardCategory::Hero: return "Hero";
    case CardCategory::Spell: return "Spell";
  }
  return std::to_string(static_cast<int>(category));
}

// Gives the merged commands one order on every client, whoever's data arrived first. For (tick,
// id, playerNo), (40,2,1) comes before (40,2,2), and both before (41,1,1).
bool ComesBefore(const Core::BattleCommand& a, const Core::BattleCommand& b) {
  if (a.tick != b.tick) return a.tick < b.tick;
  if (a.id != b.id) return a.id < b.id;
  return a.playerNo < b.playerNo;
}

}  // namespace

// The data is checked here because the constructor already reads its layout. Creation and
// Initialize are separate steps: weak_from_this, which Initialize uses, is empty until a shared
// pointer owns the object.
std::shared_ptr<BattleWorld> BattleWorld::Create(BattleContext& context, Setup setup) {
  if (!setup.data) throw std::invalid_argument("a battle world needs its battle data");
  return std::shared_ptr<BattleWorld>(new BattleWorld(context, std::move(setup)));
}

// The settings are built from _data, so _data has to be declared before them in the class. Missing
// views fall back to the headless ones.
BattleWorld::BattleWorld(BattleContext& context, Setup setup)
    : _context(context),
      _data(std::move(setup.data)),
      _views(setup.views ? std::move(setup.views) : UnitViews::Headless()),
      _prompts(std::move(setup.prompts)),
      _settings(_data->layout),
      _handRandom(MakeHandRandom(setup.handSeed)) {}

BattleWorld::~BattleWorld() = default;

// ---- set-up ----

void BattleWorld::Initialize() {
  ecs::World& world = _context.EntityWorld();
  Battle& battle = _context.GetBattle();
  const BalanceData& balance = _context.Balance().Data();

  _goEntity = ecs::EntityLink(world);
  const ecs::Entity entity = _goEntity.LinkedEntity();
  // The entity gets only a weak reference. The battle world owns the entity through _goEntity, and
  // a strong reference back would keep both alive forever.
  world.AddManaged<BattleWorld>(entity, weak_from_this());
  world.Add(entity, BattleComponent{});
  battle.SetTick(0);

  const int tickPerSecond = balance.common.tickPerSecond;
  const int battleTime = BattleLookups::GetBattleTime(balance, battle.Type());
  // No battle time means no time limit: Advance raises the time-over event only for an end tick
  // above 0, and -1 never qualifies.
  if (battleTime < 1) {
    battle.SetEndTick(-1);
  } else {
    battle.SetEndTick(battleTime * tickPerSecond);
    // Fever is counted back from the end. With 180 s of battle, 60 s of fever and 20 ticks per
    // second, the end is tick 3600 and fever starts at 2400.
    battle.SetFeverStartTick(battle.EndTick() - BattleLookups::GetFeverTime(balance, battle.Type()) * tickPerSecond);
  }

  const int interval = balance.common.syncIntervalTick;
  _syncTick = interval;
  // A step is applied one interval after it was built, which leaves the network that long to
  // deliver it. With an interval of 10, the first step is built at tick 10 and applied at 20,
  // where the second is built.
  _stepIncTick = interval + interval;

  // Red before Blue on every client: the state hash goes by creation order, so entities must be
  // created in the same sequence everywhere.
  const ecs::Entity red = world.CreateEntity();
  world.AddBuffer<Lane>(red);
  world.Add(red, TeamComponent{red, TeamType::Red, 0});
  const ecs::Entity blue = world.CreateEntity();
  world.AddBuffer<Lane>(blue);
  world.Add(blue, TeamComponent{blue, TeamType::Blue, 0});

  for (const Core::BattlePlayerInfo& player : battle.Players()) {
    PlayerBootstrap::Initialize(*this, player.team == TeamType::Red ? red : blue, player);
  }
  UnitBootstrap::CreateNexus(*this, battle.GetSide(TeamType::Red), world.Get<TeamComponent>(red));
  UnitBootstrap::CreateNexus(*this, battle.GetSide(TeamType::Blue), world.Get<TeamComponent>(blue));

  // Has to follow CreateNexus, since it refuses to go on unless a nexus stands on both sides.
  BuildLanes();
  PlaceSpawnLocations();
  BuildNexusActions();
  _aliveTimerRunning = true;
  _nextAliveCheck = _context.Session().GetCurrentServerTick() + AliveInterval;
  BuildMinionSchedule();
}

void BattleWorld::Shutdown() {
  _goEntity.Reset();
  _aliveTimerRunning = false;
}

void BattleWorld::BuildLanes() {
  ecs::World& world = _context.EntityWorld();
  for (SideType side : {SideType::Left, SideType::Right}) {
    if (ECSExtensions::FindNexus(world, side).IsNull()) throw std::runtime_error("no nexus stands on a side");
  }
  // The first nexus location gives the base depth for the lanes of both teams.
  const float base = _settings.NexusLocations()[0].y;
  const float left = _settings.NexusLocations()[static_cast<std::size_t>(SideType::Left)].x;
  const float right = _settings.NexusLocations()[static_cast<std::size_t>(SideType::Right)].x;
  const float offset = _context.Balance().Common().laneOffset;
  // The walkable range ends short of each nexus. With nexuses at -10 and 10 and an offset of 1, it
  // is -900 to 900 in simulation units.
  const Int2 range(BattleUtils::ToSimulation(left + offset), BattleUtils::ToSimulation(right - offset));
  const std::vector<float>& depths = _settings.Lanes();
  for (ecs::Entity team : world.CreateQuery(ecs::With<TeamComponent>{}).Entities()) {
    ecs::DynamicBuffer<Lane> lanes = world.GetBuffer<Lane>(team);
    // Lane numbers start at 1, in the order of the configured depths.
    for (std::size_t i = 0; i < depths.size(); ++i) lanes.Add({static_cast<int>(i) + 1, base + depths[i], range});
  }
}

// Each spawn point stands off the nexus it is placed from: Front ones before their own nexus, Back
// ones before the enemy's.
void BattleWorld::PlaceSpawnLocations() {
  const float left = _settings.NexusLocations()[static_cast<std::size_t>(SideType::Left)].x;
  const float right = _settings.NexusLocations()[static_cast<std::size_t>(SideType::Right)].x;
  const CommonBalanceData& common = _context.Balance().Common();
  // Taken by reference, as the position is written back into the settings; only x changes. With
  // nexuses at -10 and 10, a front offset of 2 and a back offset of 3, Left gets -8 for Front and
  // 7 for Back, and Right gets 8 and -7.
  for (SpawnLocation& location : _settings.SpawnLocations()) {
    const bool front = location.type == SpawnLoc::Front;
    if (location.side == SideType::Left) {
      location.position.x = front ? left + common.frontSpawnOffset : right - common.backSpawnOffset;
    } else {
      location.position.x = front ? right - common.frontSpawnOffset : left + common.backSpawnOffset;
    }
  }
}

void BattleWorld::BuildNexusActions() {
  ecs::World& world = _context.EntityWorld();
  ecs::DynamicBuffer<NexusActionBufferElement> actions = world.AddBuffer<NexusActionBufferElement>(Entity());
  const BattleType type = _context.GetBattle().Type();
  for (const NexusActionData& action : BattleLookups::GetNexusActions(_context.Balance().Data(), type)) {
    actions.Add({_context.TimeToTick(action.time), action.shoveDist});
  }
}

// Every client derives the same schedule from the seed, with a generator of its own: the battle's
// generator is not touched.
void BattleWorld::BuildMinionSchedule() {
  Battle& battle = _context.GetBattle();
  if (battle.Type() != BattleType::Coop) return;
  ecs::DynamicBuffer<MinionSpawnTaskData> tasks =
      _context.EntityWorld().AddBuffer<MinionSpawnTaskData>(Entity());
  // The sequence of draws is part of the result: one per normal spawn, then one for the boss and
  // one per mid boss. An extra or missing draw changes everything scheduled after it.
  BattleRandom random = BattleRandom::FromSeed(battle.RandomSeed());
  auto pick = [&random](std::size_t count) {
    return static_cast<std::size_t>(random.NextInt(0, static_cast<std::int32_t>(count)));
  };
  const SharedList<CoopWaveData>& waves = _context.Balance().Data().coop.waves;
  for (std::size_t index = 0; index < waves.size(); ++index) {
    const CoopWaveData& wave = waves[index];
    const int number = static_cast<int>(index) + 1;
    std::vector<CoopSpawnerData> pool(wave.normalSpawners.begin(), wave.normalSpawners.end());
    // Delays add up within a wave, and the first spawn ignores its own. With spawnDelay at 2 s and
    // 20 ticks per second, the spawns fall at 1, 41 and 81.
    int delay = 1;
    for (int i = 0; i < wave.normalSpawnCount; ++i) {
      if (pool.empty()) {
        // Thrown while the battle is being set up, so balance data with too few spawners shows at
        // once and not in the middle of a wave.
        throw std::out_of_range("cooperative wave " + std::to_string(number) + " runs out of normal spawners after " +
                                std::to_string(i) + " of " + std::to_string(wave.normalSpawnCount) + " spawns");
      }
      const std::size_t at = pick(pool.size());
      // Copied, because the pool entry may be erased or counted down below while the task needs
      // the original values.
      const CoopSpawnerData spawner = pool[at];
      if (i > 0) delay += _context.TimeToTick(spawner.spawnDelay);
      tasks.Add(MinionSpawnTaskData::Create(number, delay, false, spawner));
      // A negative count may be picked any number of times.
      if (spawner.maxSpawnCount >= 0) {
        // The pick just made uses up a count of 1, and a count of 0 is treated the same, so an
        // entry in the pool can be picked at least once.
        if (spawner.maxSpawnCount <= 1) {
          pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
          --pool[at].maxSpawnCount;
        }
      }
    }
    // Without a boss the wave gets no mid bosses either, since they are listed under the boss.
    if (wave.bossSpawners.empty()) continue;
    const CoopBossSpawnerData& boss = wave.bossSpawners[pick(wave.bossSpawners.size())];
    std::vector<CoopSpawnerData> midBosses(boss.midBossSpawners.begin(), boss.midBossSpawners.end());
    // Running out of mid bosses just ends the loop, whereas running out of normal spawners throws.
    for (int i = 0; i < wave.midBossSpawnCount && !midBosses.empty(); ++i) {
      const std::size_t at = pick(midBosses.size());
      const CoopSpawnerData spawner = midBosses[at];
      // Every mid boss adds its delay, the first one included, so it follows the last normal spawn
      // by that time.
      delay += _context.TimeToTick(spawner.spawnDelay);
      tasks.Add(MinionSpawnTaskData::Create(number, delay, false, spawner));
      // A count of 3 leaves two more picks. A negative count is used up by one pick here, unlike
      // among the normal spawners.
      if (spawner.maxSpawnCount - 1 < 1) {
        midBosses.erase(midBosses.begin() + static_cast<std::ptrdiff_t>(at));
      } else {
        --midBosses[at].maxSpawnCount;
      }
    }
    // The boss is timed from the last spawn before it.
    tasks.Add(MinionSpawnTaskData::Create(number, delay + _context.TimeToTick(boss.bossSpawner.spawnDelay), true,
                                          boss.bossSpawner));
  }
}

// ---- lockstep ----

bool BattleWorld::Advance() {
  Battle& battle = _context.GetBattle();
  const int tick = battle.Tick();
  if (tick == _stepIncTick) {
    // Stays set when the step cannot advance. The tick then does not move, so each later attempt
    // comes back here, and CheckAlive reads the flag to tell that the battle is waiting.
    battle.SetIsSynchronizing(true);
    if (!AdvanceStep()) return false;
    battle.SetIsSynchronizing(false);
  }
  // Comes after AdvanceStep, which moves _syncTick on to this very tick and raises _step. In the
  // other order the new step would not be built here.
  if (tick == _syncTick) Synchronize();
  EventBus& events = _context.Events();
  events.tickIncreased.Raise(tick);
  if (battle.EndTick() > 0 && tick == battle.EndTick()) events.timeOvered.Raise();
  if (tick == battle.FeverStartTick() && battle.FeverStartTick() > 0) events.feverStarted.Raise();
  return true;
}

void BattleWorld::Synchronize() {
  Battle& battle = _context.GetBattle();
  Core::BattleStepData data;
  data.id = _context.UserId();
  data.step = _step;
  // Tick and random state travel with the commands so that the clients can compare them when the
  // step is applied.
  data.tick = battle.Tick();
  data.randState = battle.RandomState();
  data.cmds = SharedList<Core::BattleCommand>(
      std::vector<Core::BattleCommand>(battle.CommandQueue().begin(), battle.CommandQueue().end()));
  // An older unacknowledged step data is dropped: the server has it or the reconnect brings it.
  _syncStepData = {data};
  battle.CommandQueue().clear();
  // Kept until the step is applied, in case the battle turns single before the server sends it
  // back.
  _ownStepData = data;
  if (battle.IsSingle()) {
    // Nobody else has to confirm a single battle's step, so it is stored directly and nothing
    // stays pending.
    AddStepData(data);
    _syncStepData.clear();
    return;
  }
  SendStepData(data);
}

void BattleWorld::RetrySynchronize() {
  // Sending the same step twice does no harm to the exchange: Store keeps one entry per step and
  // player.
  if (!_syncStepData.empty()) SendStepData(_syncStepData.front());
}

void BattleWorld::SendStepData(const Core::BattleStepData& data) {
  // The answer can arrive after the battle has ended, so the callbacks hold only a weak reference
  // and do nothing once it is gone.
  const std::weak_ptr<BattleWorld> weak = weak_from_this();
  const int step = data.step;
  _context.Transport().SynchronizeBattle(
      data,
      [weak, step] {
        const auto self = weak.lock();
        // A late answer for an older step leaves the newer pending step data alone.
        if (self && !self->_syncStepData.empty() && self->_syncStepData.front().step == step) {
          self->_syncStepData.clear();
        }
      },
      [weak](Protocol::ResponseCode code) {
        const auto self = weak.lock();
        return self && self->OnSynchronizeError(static_cast<int>(code));
      });
}

bool BattleWorld::OnSynchronizeError(int code) {
  if (code != kBattleTokenNotFound) return false;
  ShowTokenNotFound();
  return true;
}

void BattleWorld::ShowTokenNotFound() {
  if (!_prompts) return;
  // The confirmation captures the prompts and not this object, so it still works if the battle
  // world is gone by the time the player answers.
  const std::shared_ptr<BattlePrompts> prompts = _prompts;
  prompts->Confirm(kTokenNotFoundKey, [prompts] { prompts->ChangeView(ViewType::Main, false); });
}

void BattleWorld::AddStepData(const Core::BattleStepData& data) {
  // Only the battle's own players take part in the lockstep.
  if (!_context.GetBattle().ExistsPlayer(data.id)) return;
  Store(data);
}

void BattleWorld::Store(const Core::BattleStepData& data) {
  // At step 4, data for 4 and 5 is kept and data for 3 or 6 is dropped. A peer that has already
  // applied the current step may send the next one early.
  if (data.step < _step || data.step > _step + 1) return;
  std::vector<Core::BattleStepData>& target = data.step == _step ? _currentStepDatas : _nextStepDatas;
  for (const Core::BattleStepData& held : target) {
    // The first copy wins. One entry per player is also what lets CanAdvanceStep simply count
    // entries.
    if (held.step == data.step && held.id == data.id) return;
  }
  target.push_back(data);
}

bool BattleWorld::CanAdvanceStep() const {
  // A shared battle needs the data of two different players; a single one goes on even with none.
  return _context.GetBattle().IsSingle() || _currentStepDatas.size() > 1;
}

void BattleWorld::CheckAndReportCorrupt() {
  Battle& battle = _context.GetBattle();
  // A single battle may apply a step with no step data at all: nothing to compare.
  if (battle.Corrupted() || _currentStepDatas.empty()) return;
  const Core::BattleStepData& reference = _currentStepDatas.front();
  for (const Core::BattleStepData& data : _currentStepDatas) {
    // Each client compares everyone with the first entry, so a difference is found whichever entry
    // comes first. It is reported once, and the battle goes on.
    if (data.tick != reference.tick || data.randState != reference.randState) {
      battle.SetCorrupted(true);
      _context.Events().battleSyncCorrupted.Raise();
      return;
    }
  }
}

bool BattleWorld::AdvanceStep() {
  if (!CanAdvanceStep()) return false;
  CheckAndReportCorrupt();
  const Battle& battle = _context.GetBattle();

  std::vector<Core::BattleCommand> commands;
  for (const Core::BattleStepData& data : _currentStepDatas) {
    // In a single battle our own step data carries the bot's commands for the other players too.
    const bool anyPlayer = battle.IsSingle() && data.id == _context.UserId();
    // Outside a single battle, a sender's commands count only for the player that belongs to its
    // id.
    const int sender = anyPlayer ? kAnyPlayer : battle.GetPlayerNo(data.id);
    for (const Core::BattleCommand& command : data.cmds) {
      if (IsValidCommand(command, sender)) commands.push_back(command);
    }
  }
  // Stable: commands with one key come from one sender, and keep that sender's order.
  std::stable_sort(commands.begin(), commands.end(), ComesBefore);
  // Applied in sorted order because each command creates entities, and creation order has to match
  // on all clients.
  for (const Core::BattleCommand& command : commands) ApplyCommand(command);

  const int interval = _context.Balance().Common().syncIntervalTick;
  // The step and its ticks move on only now: the validity check above still needs _syncTick as the
  // tick at which the applied step was built.
  ++_step;
  _currentStepDatas.clear();
  _syncTick += interval;
  _stepIncTick = _syncTick + interval;
  // Walked from the back, so erasing an entry does not shift those still to be visited.
  for (std::size_t i = _nextStepDatas.size(); i-- > 0;) {
    if (_nextStepDatas[i].step != _step) continue;
    _currentStepDatas.push_back(std::move(_nextStepDatas[i]));
    _nextStepDatas.erase(_nextStepDatas.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (_ownStepData && _ownStepData->step < _step) _ownStepData.reset();
  return true;
}

// An invalid command is dropped silently. The verdict must be the same on every client, so it
// rests on balance data and lockstep ticks, not on local state such as energy.
bool BattleWorld::IsValidCommand(const Core::BattleCommand& command, int sender) const {
  const Battle& battle = _context.GetBattle();
  if (sender != kAnyPlayer && command.playerNo != sender) return false;
  const CardData* card = _context.Balance().FindCard(command.type);
  if (!card || (card->category != CardCategory::Hero && card->category != CardCategory::Spell)) return false;
  if (command.level < 1 || command.level > BattleLookups::MaxLevel(_context.Balance().Data(), *card)) return false;
  // Heroes carry no stack. With a maximum of 3, a spell may carry 0, 1 or 2.
  const int maxStack = card->category == CardCategory::Spell ? SpellData::MaxStack() - 1 : 0;
  if (command.stack < 0 || command.stack > maxStack) return false;
  if (command.tick < battle.Tick()) return false;
  // A card used by the tick this step was built at is due a second later at the latest. Anything
  // later no honest client sends, and a tick near the int range would overflow in the delays below.
  const std::int64_t latest = std::int64_t{_syncTick} + _context.TimeToTick(1.0f);
  // For a step built at tick 10 and applied at 20, with 20 ticks per second, ticks 20 to 30 are
  // accepted. The sum is 64 bits wide so that it cannot overflow.
  return command.tick <= latest;
}

void BattleWorld::ApplyCommand(const Core::BattleCommand& command) {
  ecs::World& world = _context.EntityWorld();
  const Battle& battle = _context.GetBattle();
  const CardData& card = _context.Balance().GetCard(command.type);
  // This client took its own player's energy, and a single battle everybody's, when the card was used.
  if (!battle.IsSingle() && command.playerNo != battle.ControlPlayerNo()) {
    PlayerComponent player = ECSExtensions::FindPlayer(world, command.playerNo);
    if (player != PlayerComponent::Null) {
      // Stops at 0, as this client's figure for another player's energy may be lower than the
      // card's cost.
      player.energy = std::max(0, player.energy - card.cost);
      world.Set(player.entity, player);
    }
  }
  const int second = _context.TimeToTick(1.0f);
  switch (card.category) {
    case CardCategory::Spell: {
      // A Meteor hits a second later than other spells. At 20 ticks per second, a command of tick
      // 100 gives 120 and 140 for a Meteor, and 120 twice for the rest.
      const int hitDelay = card.spell.action == SpellAction::Meteor ? _context.TimeToTick(2.0f) : second;
      world.CreateEntity(SpellComponent{command.id, command.type, command.stack, command.playerNo,
                                        rule_math::Add(command.tick, second), rule_math::Add(command.tick, hitDelay)});
      return;
    }
    case CardCategory::Hero: {
      // A spawn count below 1 still yields one unit. Three units get extra delays of 0, 5 and 10
      // ticks.
      const int count = std::max(1, card.hero.spawnCount);
      for (int number = 0; number < count; ++number) {
        world.CreateEntity(SpawnerComponent::Create(command, number, kSpawnInterval * number));
      }
      return;
    }
    case CardCategory::None:
      break;
  }
  // IsValidCommand lets only heroes and spells through, so this is reached only by a command that
  // skipped it. Thrown inside a tick, it makes BattleSystem fail the battle.
  throw std::logic_error(CategoryName(card.category) + " is not supported.");
}

// ---- the alive check ----

void BattleWorld::UpdateAliveTimer() {
  if (!_aliveTimerRunning) return;
  const std::int64_t now = _context.Session().GetCurrentServerTick();
  // With a check due at 5000, an interval of 1000 and a frame at 8200, the next check falls at
  // 8201, not at 6000.
  if (now < _nextAliveCheck) return;
  // At most once per frame: a long frame does not make up for the checks it missed.
  _nextAliveCheck = std::max(_nextAliveCheck + AliveInterval, now + 1);
  CheckAlive();
}

void BattleWorld::CheckAlive() {
  const Battle& battle = _context.GetBattle();
  if (battle.IsSingle()) return;
  BattleTransport& transport = _context.Transport();
  transport.ReportAlive();
  // The switch is asked for only while a step is being waited for and the wait has outlasted
  // tokenValidTime. As long as both hold, each further check asks again.
  if (!battle.IsSynchronizing() ||
      battle.ElapsedFromSynchronizeStarTime() <= _context.Balance().Common().tokenValidTime) {
    return;
  }
  const std::weak_ptr<BattleWorld> weak = weak_from_this();
  transport.SwitchToSingleBattle(
      [weak] {
        if (const auto self = weak.lock()) self->OnSwitchedToSingle();
      },
      [weak](Protocol::ResponseCode code) {
        const auto self = weak.lock();
        if (!self) return false;
        if (static_cast<int>(code) == kOpponentReturned) return true;
        if (static_cast<int>(code) != kBattleTokenNotFound) return false;
        self->ShowTokenNotFound();
        return true;
      });
}

void BattleWorld::OnSwitchedToSingle() {
  Battle& battle = _context.GetBattle();
  // Several requests may be under way at once, so a second success finds the work done and changes
  // nothing.
  if (battle.IsSingle()) return;
  // From here on CanAdvanceStep no longer waits for the peer, so the held tick can go ahead.
  battle.SetIsSingle(true);
  ecs::World& world = _context.EntityWorld();
  const bool coop = battle.Type() == BattleType::Coop;
  for (ecs::Entity entity : world.CreateQuery(ecs::With<PlayerComponent>{}).Entities()) {
    PlayerComponent player = world.Get<PlayerComponent>(entity);
    // In Coop the absent players are the others on Red; in other battles, everyone on the opposing
    // team. The bot takes them over.
    const bool absent = coop ? player.team == TeamType::Red && player.playerNo != battle.ControlPlayerNo()
                             : player.team != battle.MyTeam();
    if (!absent) continue;
    player.ai = true;
    world.Set(entity, player);
  }
  // Our own step data may never have come back: its commands are applied all the same.
  if (_ownStepData) Store(*_ownStepData);
}

// ---- failure ----

void BattleWorld::Fail(const std::string& reason) {
  // Only the first reason is kept and announced. The flag is set before the event is raised, so a
  // listener already sees the battle as failed, and a nested call returns here.
  if (_failed) return;
  _failed = true;
  _failureReason = reason;
  failed.Raise(reason);
  if (_prompts) _prompts->ShowFatalError(reason);
}
