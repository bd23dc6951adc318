#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "BattleTestSupport.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleRandom.h"
#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/SceneLink.h"
#include "battle/simulation/components/DamageComponent.h"
#include "battle/simulation/components/HealComponent.h"
#include "battle/simulation/components/HitEventBufferElement.h"
#include "battle/simulation/components/HitTargetData.h"
#include "battle/simulation/components/Lane.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/SkillBufferData.h"
#include "battle/simulation/components/SkillHitComponent.h"
#include "battle/simulation/components/SkillMoveBufferData.h"
#include "battle/simulation/components/SkillMoveDamageTargetData.h"
#include "battle/simulation/components/SpawnerComponent.h"
#include "battle/simulation/components/UnitTags.h"
#include "foundation/balance/SkillData.h"
#include "foundation/balance/StatusEffectData.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/World.h"

namespace skill_test {

// Counts the battle generator's draws since it was made: it steps a copy of the state it started
// from until it meets the state now. Every draw steps the generator exactly once.
class DrawCounter {
 public:
  explicit DrawCounter(const Battle& battle) : _battle(battle), _start(battle.RandomState()) {}

  int Count() const {
    BattleRandom random(_start);
    for (int draws = 0; draws < 100000; ++draws) {
      if (random.State() == _battle.RandomState()) return draws;
      random.NextState();
    }
    return -1;
  }

 private:
  const Battle& _battle;
  std::uint32_t _start;
};

// Sets the generator so that its next NextInt(0, 100) gives `value`.
inline void SetNextPercent(Battle& battle, int value) {
  const auto raw = static_cast<std::uint32_t>((static_cast<std::uint64_t>(value) << 32) / 100 + 1);
  battle.Random() = BattleRandom(raw);
}

// A headless battle context with the battle system installed and no battle world: units are made
// by hand, stages and rules are called directly, and the deferred commands are played back when a
// test says so. Red faces +1 on the left, Blue −1 on the right.
class SkillFixture {
 public:
  static constexpr int kHeroType = 100;
  static constexpr int kTicksPerSecond = 10;

  explicit SkillFixture(std::vector<CardData> cards = {}, int tickPerSecond = kTicksPerSecond)
      : client(battle_test::ContextOptions{MakeBalance(std::move(cards), tickPerSecond)}),
        system(BattleSystem::Install(client.context)) {
    battle().Random() = BattleRandom(0x2545F491u);
    redTeam = MakeTeam();
    blueTeam = MakeTeam();
  }

  static std::shared_ptr<BalanceData> MakeBalance(std::vector<CardData> cards, int tickPerSecond) {
    auto data = battle_test::MakeBalance(tickPerSecond, std::move(cards));
    data->common.skillDelay = 1.0f;
    data->common.moveDelay = 0.5f;
    data->common.laneOffset = 1.0f;
    data->common.maxIncAttack = 10.0f;
    data->common.maxDecAttack = -10.0f;
    data->common.maxIncDefense = 10.0f;
    data->common.maxDecDefense = -10.0f;
    return data;
  }

  // A hero card of type kHeroType (or `type`) with these skills.
  static CardData HeroCard(std::vector<SkillData> skills, int type = kHeroType) {
    CardData card = battle_test::MakeCard(type, CardCategory::Hero);
    card.hero.skills = SharedList<SkillData>(std::move(skills));
    return card;
  }

  Battle& battle() { return client.battle(); }
  ecs::World& world() { return client.world(); }
  EventBus& events() { return client.context.Events(); }

  // A living hero of `team` at x; 100 hit points and attack, reaching ground and air.
  ParameterComponent Unit(TeamType team, int x) const {
    ParameterComponent unit;
    unit.teamEnt = team == TeamType::Red ? redTeam : blueTeam;
    unit.team = team;
    unit.side = team == TeamType::Red ? SideType::Left : SideType::Right;
    unit.unitType = UnitType::Hero;
    unit.targetingFilter = TargetingFilter::Ground | TargetingFilter::Air;
    unit.type = kHeroType;
    unit.level = 1;
    unit.hp = 100;
    unit.maxHp = 100;
    unit.attack = 100;
    unit.position = Int3(x, 0, 0);
    unit.orgDirection = team == TeamType::Red ? 1.0f : -1.0f;
    unit.lane = 1;
    unit.moveSpeed = 1.0f;
    unit.id = ++_nextId;
    return unit;
  }

  ParameterComponent Nexus(TeamType team, int x) const {
    ParameterComponent nexus = Unit(team, x);
    nexus.unitType = UnitType::Nexus;
    nexus.targetingFilter = TargetingFilter::Ground | TargetingFilter::Air;
    nexus.playerNo = 0;
    return nexus;
  }

  // Puts the unit into the world as every unit stands there: its record, a scene stand-in, the
  // common buffers, its skills and its animation hit moments. Returns the record as stored.
  ParameterComponent Spawn(ParameterComponent unit, std::vector<SkillBufferData> skills = {},
                           std::vector<HitEventBufferElement> hitEvents = {}) {
    ecs::World& w = world();
    const ecs::Entity entity = w.CreateEntity();
    unit.owner = entity;
    w.AddBuffer<StatusEffectData>(entity);
    auto skillBuffer = w.AddBuffer<SkillBufferData>(entity);
    for (const SkillBufferData& skill : skills) skillBuffer.Add(skill);
    w.AddBuffer<SkillMoveBufferData>(entity);
    w.AddBuffer<SkillMoveDamageTargetData>(entity);
    w.AddBuffer<HitTargetData>(entity);
    auto hitBuffer = w.AddBuffer<HitEventBufferElement>(entity);
    for (const HitEventBufferElement& hit : hitEvents) hitBuffer.Add(hit);
    w.Add(entity, unit);
    if (unit.unitType == UnitType::Nexus) {
      w.Add(entity, NexusTag{});
    } else {
      w.Add(entity, HeroTag{});
    }
    w.AddManaged<SceneLink>(entity, std::shared_ptr<SceneLink>(std::make_shared<StandIn>()));
    return unit;
  }

  ParameterComponent Get(const ParameterComponent& unit) { return world().Get<ParameterComponent>(unit.owner); }
  void Set(const ParameterComponent& unit) { world().Set(unit.owner, unit); }

  // Plays back what the rules recorded for after the tick.
  void Playback() { system.DeferredCommands().Playback(world()); }

  template <class T>
  std::vector<T> All() {
    std::vector<T> out;
    world().CreateQuery(ecs::With<T>{}).ToComponentArray(out);
    return out;
  }

  battle_test::TestContext client;
  BattleSystem& system;
  ecs::Entity redTeam;
  ecs::Entity blueTeam;

 private:
  class StandIn final : public SceneLink {
   public:
    std::string_view Tag() const override { return PooledCharacterTag; }
    void Destroy() override {}
  };

  ecs::Entity MakeTeam() {
    const ecs::Entity team = world().CreateEntity();
    world().AddBuffer<Lane>(team).Add(Lane{1, 0.0f, Int2(-100000, 100000)});
    return team;
  }

  mutable int _nextId = 0;
};

}  // namespace skill_test
