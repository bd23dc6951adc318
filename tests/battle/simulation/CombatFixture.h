#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BattleTestSupport.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/SceneLink.h"
#include "battle/simulation/components/BattleComponent.h"
#include "battle/simulation/components/HitEventBufferElement.h"
#include "battle/simulation/components/HitTargetData.h"
#include "battle/simulation/components/Lane.h"
#include "battle/simulation/components/NexusActionBufferElement.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/SkillBufferData.h"
#include "battle/simulation/components/SkillMoveBufferData.h"
#include "battle/simulation/components/SkillMoveDamageTargetData.h"
#include "battle/simulation/components/TeamComponent.h"
#include "battle/simulation/components/UnitTags.h"
#include "battle/simulation/rules/StatusEffects.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/World.h"

// Scenarios of the battle rules built by placing units by hand and running ticks.
//
// A scenario is written as seen with Red on the left: x grows towards Blue. A mirrored world runs
// the same scenario with every x negated and every facing turned round, as the other client of a
// Dual battle sees it; Get() reads units back in the scenario's own view, so one expectation serves
// both and every rule is checked to be symmetric.
namespace combat_test {

using ecs::Entity;

// The bounds and timings the scenarios assume unless a test changes them.
inline std::shared_ptr<BalanceData> CombatBalance() {
  auto data = battle_test::MakeBalance(20);
  CommonBalanceData& common = data->common;
  common.laneOffset = 2.0f;
  common.moveDelay = 0.5f;
  common.skillDelay = 1.0f;
  common.maxIncAttackSpd = 1.0f;
  common.maxDecAttackSpd = -0.5f;
  common.maxIncAttack = 1.0f;
  common.maxDecAttack = -1.0f;
  common.maxIncDefense = 0.8f;
  common.maxDecDefense = -1.0f;
  return data;
}

inline StatusEffectData Effect(StatusEffectType type, float value = 0.0f, float keepTime = 0.0f) {
  StatusEffectData effect;
  effect.type = type;
  effect.value = value;
  effect.keepTime = keepTime;
  return effect;
}

// The generator's steps from one state to another: the number of draws in between, or -1 when the
// later state is not within `limit` steps.
inline int DrawsBetween(std::uint32_t before, std::uint32_t after, int limit = 10000) {
  BattleRandom random(before);
  for (int draws = 0; draws <= limit; ++draws) {
    if (random.State() == after) return draws;
    random.NextState();
  }
  return -1;
}

// Stands in for a unit's scene object: the live-unit query selects units by it.
class StandIn final : public SceneLink {
 public:
  std::string_view Tag() const override { return PooledCharacterTag; }
  void Destroy() override {}
};

// Everything a scenario may want to look at afterwards.
struct EventLog {
  std::vector<DamagedEventData> damaged;
  std::vector<int> damagedAt;  // the tick of each damaged event
  std::vector<HealEventData> healed;
  std::vector<Entity> immuned;
  std::vector<Entity> revived;
  std::vector<StatusEffectEventData> added;
  std::vector<StatusEffectEventData> removed;
  std::vector<TargetingEventData> targeting;
  std::vector<Entity> attackStarted;
  std::vector<int> attackStartedAt;
  std::vector<HitEventData> attackHited;
  std::vector<Entity> selfDestroyed;
  std::vector<Entity> teamChanged;
  std::vector<Entity> unitUpdated;
};

class CombatWorld {
 public:
  static constexpr int LaneLow = -1000;
  static constexpr int LaneHigh = 1000;

  explicit CombatWorld(bool mirrored = false, std::shared_ptr<BalanceData> balance = CombatBalance())
      : _mirrored(mirrored), _test(battle_test::ContextOptions{.balance = std::move(balance)}) {
    _test.battle().Bind(battle_test::MakeInfo("Dual", 12345));
    _system = &BattleSystem::Install(_test.context);
    ecs::World& world = _test.world();
    _battleEntity = world.CreateEntity(BattleComponent{});
    world.AddBuffer<NexusActionBufferElement>(_battleEntity);
    for (TeamType team : {TeamType::Red, TeamType::Blue}) {
      const Entity entity = world.CreateEntity(TeamComponent{Entity::Null, team, 0});
      world.Set(entity, TeamComponent{entity, team, 0});
      world.AddBuffer<Lane>(entity).Add(
          {1, 0.0f, _mirrored ? Int2{-LaneHigh, -LaneLow} : Int2{LaneLow, LaneHigh}});
      _teams[static_cast<int>(team)] = entity;
    }
    Listen();
  }

  // A plain melee hero of the team at x, facing the enemy: 1000 hit points, attack 100, reach 100,
  // one attack a second, walking 1 world unit a second.
  ParameterComponent Hero(TeamType team, int x, int id = 1) const {
    ParameterComponent unit;
    unit.unitType = UnitType::Hero;
    unit.team = team;
    unit.playerNo = team == TeamType::Red ? 0 : 1;
    unit.id = id;
    unit.type = 101;
    unit.level = 1;
    unit.targetingFilter = TargetingFilter::All;
    unit.hp = unit.maxHp = 1000;
    unit.attack = 100;
    unit.position = {x, 0, 0};
    unit.orgDirection = team == TeamType::Red ? 1.0f : -1.0f;
    unit.attackStyle = AttackStyleType::Melee;
    unit.attackDist = 100.0f;
    unit.attackSpeed = 1.0f;
    unit.moveSpeed = 1.0f;
    unit.lane = 1;
    unit.scale = 1.0f;
    return unit;
  }
  ParameterComponent Nexus(TeamType team, int x) const {
    ParameterComponent unit = Hero(team, x, 0);
    unit.unitType = UnitType::Nexus;
    unit.playerNo = 0;
    unit.type = 0;
    unit.targetingFilter = TargetingFilter::Ground | TargetingFilter::Air;
    unit.attackStyle = AttackStyleType::Throw;
    unit.moveSpeed = 0.0f;
    unit.hp = unit.maxHp = 5000;
    return unit;
  }

  // Places the unit with its default-attack hit moments (ticks after the attack's start).
  Entity Place(ParameterComponent unit, std::vector<int> attackHits = {5}) {
    ecs::World& world = _test.world();
    const Entity entity = world.CreateEntity();
    world.AddBuffer<StatusEffectData>(entity);
    world.AddBuffer<SkillBufferData>(entity);
    world.AddBuffer<SkillMoveBufferData>(entity);
    world.AddBuffer<SkillMoveDamageTargetData>(entity);
    world.AddBuffer<HitTargetData>(entity);
    unit.owner = entity;
    unit.teamEnt = _teams[static_cast<int>(unit.team)];
    unit.side = _test.battle().GetSide(unit.team);
    world.Add(entity, ToWorld(unit));
    if (unit.unitType == UnitType::Nexus) {
      world.Add(entity, NexusTag{});
    } else {
      world.Add(entity, HeroTag{});
    }
    auto hits = world.AddBuffer<HitEventBufferElement>(entity);
    for (int offset : attackHits) hits.Add({HitEventType::Attack1, offset});
    const auto object = std::make_shared<StandIn>();
    _objects.push_back(object);
    world.AddManaged<SceneLink>(entity, std::weak_ptr<SceneLink>(object));
    return entity;
  }

  // The unit as the scenario sees it.
  ParameterComponent Get(Entity entity) const { return ToWorld(_test.context.EntityWorld().Get<ParameterComponent>(entity)); }
  // Writes the unit back from the scenario's view.
  void Set(const ParameterComponent& unit) { _test.world().Set(unit.owner, ToWorld(unit)); }
  int X(Entity entity) const { return Get(entity).position.x; }
  int Hp(Entity entity) const { return Get(entity).hp; }
  bool Dead(Entity entity) const { return _test.context.EntityWorld().Has<DeadTag>(entity); }
  std::vector<StatusEffectData> Effects(Entity entity) const {
    std::vector<StatusEffectData> effects;
    for (const StatusEffectData& effect : _test.context.EntityWorld().GetBuffer<StatusEffectData>(entity)) effects.push_back(effect);
    return effects;
  }

  // Puts an effect on the unit, invoked by `invoker` (the unit itself when null).
  void Give(Entity unit, const StatusEffectData& effect, bool stackable = false, Entity invoker = Entity::Null) {
    ecs::World& world = _test.world();
    const ParameterComponent target = world.Get<ParameterComponent>(unit);
    const ParameterComponent source = invoker.IsNull() ? target : world.Get<ParameterComponent>(invoker);
    StatusEffects(*_system).AddStatusEffect(Tick(), source, target, effect, stackable);
    _system->DeferredCommands().Playback(world);
  }

  // One whole tick of the battle, its deferred changes played back after it as the world does.
  void Step() {
    const int tick = Tick();
    _system->OnTick(_battleEntity, tick);
    _system->DeferredCommands().Playback(_test.world());
    _test.battle().SetTick(tick + 1);
  }
  void Run(int ticks) {
    for (int i = 0; i < ticks; ++i) Step();
  }
  // Runs until `done` holds or `limit` ticks passed; the ticks run.
  template <class F>
  int RunUntil(F&& done, int limit) {
    int ran = 0;
    while (ran < limit && !done()) {
      Step();
      ++ran;
    }
    return ran;
  }

  // One stage alone at the current tick, with its deferred changes played back.
  template <class F>
  void RunStage(F&& stage) {
    stage(*_system, Tick());
    _system->DeferredCommands().Playback(_test.world());
  }
  // A task entity carrying `task`, as a rule schedules it.
  template <class T>
  Entity Schedule(const T& task) {
    return _test.world().CreateEntity(task);
  }

  int Tick() const { return _test.context.GetBattle().Tick(); }
  Battle& GetBattle() { return _test.battle(); }
  ecs::World& World() { return _test.world(); }
  BattleSystem& System() { return *_system; }
  BattleContext& Context() { return _test.context; }
  Entity Team(TeamType team) const { return _teams[static_cast<int>(team)]; }
  bool Mirrored() const { return _mirrored; }
  // x as the world holds it, for writing raw records.
  int WorldX(int x) const { return _mirrored ? -x : x; }

  EventLog log;

 private:
  ParameterComponent ToWorld(ParameterComponent unit) const {
    if (_mirrored) {
      unit.position.x = -unit.position.x;
      unit.orgDirection = -unit.orgDirection;
    }
    return unit;
  }

  void Listen() {
    EventBus& events = _test.context.Events();
    _subscriptions.push_back(events.damaged.Subscribe([this](const DamagedEventData& e) {
      log.damaged.push_back(e);
      log.damagedAt.push_back(Tick());
    }));
    _subscriptions.push_back(events.healed.Subscribe([this](const HealEventData& e) { log.healed.push_back(e); }));
    _subscriptions.push_back(
        events.immuned.Subscribe([this](const EntityEventData& e) { log.immuned.push_back(e.entity); }));
    _subscriptions.push_back(
        events.revived.Subscribe([this](const EntityEventData& e) { log.revived.push_back(e.entity); }));
    _subscriptions.push_back(
        events.statusEffectAdded.Subscribe([this](const StatusEffectEventData& e) { log.added.push_back(e); }));
    _subscriptions.push_back(
        events.statusEffectRemoved.Subscribe([this](const StatusEffectEventData& e) { log.removed.push_back(e); }));
    _subscriptions.push_back(
        events.targetingChanged.Subscribe([this](const TargetingEventData& e) { log.targeting.push_back(e); }));
    _subscriptions.push_back(
        events.attackStarted.Subscribe([this](const EntityEventData& e) {
      log.attackStarted.push_back(e.entity);
      log.attackStartedAt.push_back(Tick());
    }));
    _subscriptions.push_back(
        events.attackHited.Subscribe([this](const HitEventData& e) { log.attackHited.push_back(e); }));
    _subscriptions.push_back(
        events.selfDestroyed.Subscribe([this](const EntityEventData& e) { log.selfDestroyed.push_back(e.entity); }));
    _subscriptions.push_back(
        events.unitTeamChanged.Subscribe([this](const EntityEventData& e) { log.teamChanged.push_back(e.entity); }));
    _subscriptions.push_back(
        events.unitUpdated.Subscribe([this](const EntityEventData& e) { log.unitUpdated.push_back(e.entity); }));
  }

  bool _mirrored;
  battle_test::TestContext _test;
  BattleSystem* _system = nullptr;
  Entity _battleEntity;
  Entity _teams[2];
  std::vector<std::shared_ptr<StandIn>> _objects;
  std::vector<EventSubscription> _subscriptions;
};

// Runs a scenario in both views.
class MirroredScenario : public ::testing::TestWithParam<bool> {
 protected:
  CombatWorld world{GetParam()};
};

inline std::string ViewName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "Mirrored" : "RedLeft";
}

// A test name from a case's description and its view.
inline std::string CaseName(std::string name, bool mirrored = false) {
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return mirrored ? name + "_Mirrored" : name;
}
// For tables of (case, view) pairs whose cases have a name.
struct CaseAndViewName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& info) const {
    return CaseName(std::get<0>(info.param).name, std::get<1>(info.param));
  }
};

}  // namespace combat_test
