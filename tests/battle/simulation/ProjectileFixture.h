#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CombatFixture.h"
#include "battle/simulation/BattleData.h"
#include "battle/simulation/ProjectileEventData.h"
#include "battle/simulation/components/AoeComponent.h"
#include "battle/simulation/components/CurrentCardBufferElement.h"
#include "battle/simulation/components/DeckBufferElement.h"
#include "battle/simulation/components/NextCardBufferElement.h"
#include "battle/simulation/components/DamageComponent.h"
#include "battle/simulation/components/HealComponent.h"
#include "battle/simulation/components/PlayerComponent.h"
#include "battle/simulation/components/ProjectileComponent.h"
#include "battle/simulation/rules/Projectile.h"
#include "platform/ecs/CommandBuffer.h"

// Scenarios of projectiles, areas and spells on a hand-placed field (CombatFixture), with the
// timing table that says who has projectile art, and the destruction that removes a projectile once
// its flight is over, as a frame does.
namespace rules_test {

using combat_test::CombatWorld;
using ecs::Entity;

constexpr int kMelee = 101;    // no projectile art
constexpr int kShooter = 201;  // a default-attack projectile and one of its own for skill 1
constexpr int kPlainShooter = 202;  // attacks at range without any art
constexpr int kMeleeCaster = 102;   // fights in melee; only skill 1 has a projectile of its own

// A card of `extraCards` replaces the plain card of its type.
inline std::shared_ptr<BalanceData> RulesBalance(std::vector<CardData> extraCards = {}) {
  std::shared_ptr<BalanceData> data = combat_test::CombatBalance();
  std::vector<CardData> cards = std::move(extraCards);
  for (int type : {kMelee, kMeleeCaster, kShooter, kPlainShooter}) cards.push_back(battle_test::MakeCard(type, CardCategory::Hero));
  data->cards = SharedList<CardData>(std::move(cards));
  return data;
}

// Default shots fly at 10 world units a second, skill 1's at 5.
inline std::shared_ptr<const BattleData> RulesData() {
  auto data = std::make_shared<BattleData>();
  data->units = UnitTimingTable::Parse(R"({"units": [
      {"key": "card101", "attack1": [0.25]},
      {"key": "card102", "attack1": [0.25], "skill1": [0.5], "skillProjectile": {"speed": 5.0, "height": 1.0}},
      {"key": "card201", "attack1": [0.25], "skill1": [0.5],
       "projectile": {"speed": 10.0, "height": 0.5}, "skillProjectile": {"speed": 5.0, "height": 1.0}},
      {"key": "card202", "attack1": [0.25]},
      {"key": "Nexus", "attack1": [0.5]}]})",
                                       "rules test");
  return data;
}

// A unit that neither walks nor finds a target of its own (not even one at its own x), so that only
// what a test sets off acts.
inline ParameterComponent Idle(ParameterComponent unit) {
  unit.notMoving = true;
  unit.attackDist = -1.0f;
  return unit;
}

// Every projectile event, with positions as the scenario sees them.
struct ProjectileLog {
  std::vector<ProjectileEventData> fired, exploded, missed;
  std::vector<int> explodedTicks, missedTicks;
};

class RulesWorld : public CombatWorld {
 public:
  explicit RulesWorld(bool mirrored = false, std::vector<CardData> extraCards = {},
                      const std::function<void(BalanceData&)>& change = {})
      : CombatWorld(mirrored, Changed(RulesBalance(std::move(extraCards)), change)) {
    System().Projectiles().SetBattleData(RulesData());
    EventBus& events = Context().Events();
    _subscriptions.push_back(events.projectileFired.Subscribe([this](const ProjectileEventData& e) {
      projectiles.fired.push_back(View(e));
    }));
    _subscriptions.push_back(events.projectileExploded.Subscribe([this](const ProjectileEventData& e) {
      projectiles.exploded.push_back(View(e));
      projectiles.explodedTicks.push_back(Tick());
    }));
    _subscriptions.push_back(events.projectileMissed.Subscribe([this](const ProjectileEventData& e) {
      projectiles.missed.push_back(View(e));
      projectiles.missedTicks.push_back(Tick());
    }));
  }

  // A Red or Blue archer: attacks from 10 world units away with the default shot.
  ParameterComponent Shooter(TeamType team, int x, int id = 1, int type = kShooter) const {
    ParameterComponent unit = Hero(team, x, id);
    unit.type = type;
    unit.attackStyle = AttackStyleType::Bow;
    unit.attackDist = 1000.0f;
    return unit;
  }
  ParameterComponent Standing(ParameterComponent unit) const {
    unit.notMoving = true;
    return unit;
  }

  // One tick, then the frame's destruction of what the tick finished, as the next frame does it.
  void Advance() {
    const int tick = Tick();
    Step();
    Context().Events().tickIncreased.Raise(tick);
    World().Update(ecs::UpdateGroup::Normal);
  }
  void Advance(int ticks) {
    for (int i = 0; i < ticks; ++i) Advance();
  }
  // Plays back what rules called outside a tick recorded for after it.
  void Playback() { System().DeferredCommands().Playback(World()); }

  // The projectile entities in creation order.
  std::vector<Entity> Projectiles() {
    std::vector<Entity> out;
    for (Entity entity : World().CreateQuery(ecs::With<ProjectileComponent>{}).Entities()) out.push_back(entity);
    return out;
  }
  // A projectile's record, x as the scenario sees it.
  ProjectileComponent Flight(Entity projectile) {
    ProjectileComponent p = World().Get<ProjectileComponent>(projectile);
    p.position.x = WorldX(p.position.x);
    p.startPos.x = WorldX(p.startPos.x);
    p.endPos.x = WorldX(p.endPos.x);
    return p;
  }

  template <class T>
  std::vector<T> All() {
    std::vector<T> out;
    World().CreateQuery(ecs::With<T>{}).ToComponentArray(out);
    return out;
  }

  // A player entity for spells: player number `playerNo` of `team`, with a deck to draw its hand from.
  Entity AddPlayer(int playerNo, TeamType team) {
    const Entity entity = World().CreateEntity();
    PlayerComponent player;
    player.entity = entity;
    player.teamEntity = Team(team);
    player.playerNo = playerNo;
    player.team = team;
    World().Add(entity, player);
    World().AddBuffer<CurrentCardBufferElement>(entity);
    World().AddBuffer<NextCardBufferElement>(entity);
    World().AddBuffer<DeckBufferElement>(entity).Add(DeckBufferElement{false, kMelee, 1});
    World().AddBuffer<Lane>(entity);
    return entity;
  }

  // The battle entity, which carries the shove list (and the minion schedule where a test adds one).
  Entity BattleEntity() { return World().CreateQuery(ecs::With<BattleComponent>{}).Entities()[0]; }

  ProjectileLog projectiles;

 private:
  static std::shared_ptr<BalanceData> Changed(std::shared_ptr<BalanceData> data,
                                              const std::function<void(BalanceData&)>& change) {
    if (change) change(*data);
    return data;
  }

  ProjectileEventData View(ProjectileEventData e) const {
    e.pos.x = WorldX(e.pos.x);
    return e;
  }

  std::vector<EventSubscription> _subscriptions;
};

// Runs a scenario in both views of the field.
class RulesScenario : public ::testing::TestWithParam<bool> {
 protected:
  RulesWorld world{GetParam()};
};

}  // namespace rules_test
