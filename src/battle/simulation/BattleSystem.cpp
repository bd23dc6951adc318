/*
 * Paces and runs the battle's ticks. Each frame, OnUpdate finds the battle world, keeps its alive
 * timer going and hands it to RunFrame, which saves up frame time in the BattleComponent and
 * starts a tick once a full period is there. BattleWorld::Advance then applies the commands that
 * are due or holds the tick back, and OnTick runs the stages over the queries built in OnCreate.
 * Battle::Tick moves on only after the last stage, so whatever runs inside a tick sees one number.
 * A view change clears the entities without going through a tick.
 */
#include "battle/simulation/BattleSystem.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleWorld.h"
#include "battle/simulation/CardUseSystem.h"
#include "battle/simulation/SceneLink.h"
#include "battle/simulation/components/AoeComponent.h"
#include "battle/simulation/components/AttackHitComponent.h"
#include "battle/simulation/components/BattleComponent.h"
#include "battle/simulation/components/CharacterFadeComponent.h"
#include "battle/simulation/components/DamageComponent.h"
#include "battle/simulation/components/DestroyComponent.h"
#include "battle/simulation/components/FxComponent.h"
#include "battle/simulation/components/FxSpawnerComponent.h"
#include "battle/simulation/components/GlobalStatusEffectComponent.h"
#include "battle/simulation/components/HealComponent.h"
#include "battle/simulation/components/PlayerComponent.h"
#include "battle/simulation/components/PostStatusEffectComponent.h"
#include "battle/simulation/components/ProjectileComponent.h"
#include "battle/simulation/components/ReshapeAbilityComponent.h"
#include "battle/simulation/components/SkillHitComponent.h"
#include "battle/simulation/components/SpawnerComponent.h"
#include "battle/simulation/components/SpellComponent.h"
#include "battle/simulation/components/TeamComponent.h"
#include "battle/simulation/components/UnitTags.h"
#include "battle/simulation/systems/DestroySystem.h"
#include "platform/ecs/World.h"

namespace {

// Indexed by the value of Stage, so the entries have to keep the enum's order. A new stage needs a
// name here, a larger StageCount and a case in RunStage.
constexpr std::string_view kStageNames[BattleSystem::StageCount] = {
    "UpdateSpawner",        "UpdatePlayer",           "UpdateUnit",        "UpdateProjectile",
    "UpdateAoe",            "UpdateCooldownAndPassive", "UpdateAttackHit", "UpdateSkillHit",
    "UpdateSpell",          "UpdateDamage",           "UpdateReshapeAbility", "UpdateHeal",
    "UpdatePostStatusEffect", "UpdateGlobalStatusEffect", "UpdateNexusAction", "UpdateCoop",
};

// A dead hero is removed five seconds after it fell.
constexpr float kDeathRemovalDelay = 5.0f;

}  // namespace

std::string_view BattleSystem::StageName(Stage stage) {
  // A negative value turns into a huge index here, so the single upper bound check below catches
  // it too and yields "?".
  const auto index = static_cast<std::size_t>(stage);
  return index < std::size(kStageNames) ? kStageNames[index] : std::string_view("?");
}

BattleSystem::BattleSystem(BattleContext& context) : _context(context) {}

BattleSystem& BattleSystem::Install(BattleContext& context) {
  ecs::World& world = context.EntityWorld();
  world.AddSystem<CardUseSystem>(ecs::UpdateGroup::Normal, context);
  world.AddSystem<DestroySystem>(ecs::UpdateGroup::Normal, context);
  return world.AddSystem<BattleSystem>(ecs::UpdateGroup::Late, context);
}

void BattleSystem::OnCreate(ecs::World& world) {
  using ecs::Managed;
  using ecs::With;
  using ecs::Without;
  _worldGroup = world.CreateQuery(With<Managed<BattleWorld>, BattleComponent>{});
  _teamGroup = world.CreateQuery(With<TeamComponent>{});
  _nexusGroup = world.CreateQuery(With<ParameterComponent, NexusTag>{});
  _spawnerGroup = world.CreateQuery(With<SpawnerComponent>{});
  _playerGroup = world.CreateQuery(With<PlayerComponent>{});
  // A unit that gains DeadTag leaves this query, so it is not collected for the next unit stage.
  _unitGroup = world.CreateQuery(With<Managed<SceneLink>, ParameterComponent>{}, Without<DeadTag>{});
  // Bound to the same query the unit stage walks, so searches and updates agree on which units are
  // alive. The query has to be built first.
  _unitIndex.Bind(world, _unitGroup);
  _skillHitGroup = world.CreateQuery(With<SkillHitComponent>{});
  _attackHitGroup = world.CreateQuery(With<AttackHitComponent>{});
  _projectileGroup = world.CreateQuery(With<Managed<SceneLink>, ProjectileComponent>{});
  _aoeGroup = world.CreateQuery(With<AoeComponent>{});
  _spellGroup = world.CreateQuery(With<SpellComponent>{});
  _damageGroup = world.CreateQuery(With<DamageComponent>{});
  _healGroup = world.CreateQuery(With<HealComponent>{});
  _postStatusEffectGroup = world.CreateQuery(With<PostStatusEffectComponent>{});
  _reshapeAbilityGroup = world.CreateQuery(With<ReshapeAbilityComponent>{});
  _globalStatusEffectGroup = world.CreateQuery(With<GlobalStatusEffectComponent>{});
  // The missing CharacterFadeComponent is what marks a death as new: ScheduleDeathRemoval adds
  // one, which takes the hero out of this query.
  _newlyDeadGroup = world.CreateQuery(With<HeroTag, DeadTag>{}, Without<CharacterFadeComponent>{});
  _viewChanged = _context.Events().viewChanged.Subscribe([this](const ViewChangeEventData& data) { OnViewChanged(data); });
}

// The subscribed handler captures this system, so it has to be gone before the system is.
void BattleSystem::OnDestroy(ecs::World&) { _viewChanged.Reset(); }

void BattleSystem::OnUpdate(ecs::World& world) {
  for (ecs::Entity entity : _worldGroup.Entities()) {
    // Holding the shared pointer keeps the battle world alive for the whole frame, even if
    // something run in it drops the last other owner.
    const std::shared_ptr<BattleWorld> battleWorld = world.FindManaged<BattleWorld>(entity);
    if (!battleWorld) continue;
    // Runs ahead of the frame gate, so the keep-alive and the check for a silent peer go on while
    // the step exchange holds ticks back.
    battleWorld->UpdateAliveTimer();
    RunFrame(entity, *battleWorld);
  }
}

// The frame gate: at most one tick per frame, paced by the frame's duration.
void BattleSystem::RunFrame(ecs::Entity battleEntity, BattleWorld& battleWorld) {
  Battle& battle = _context.GetBattle();
  if (battleWorld.Failed() || battle.State() != BattleState::Playing) return;
  // Until the start time on the server's clock no frame time is collected, so a client that loaded
  // early does not begin with ticks saved up.
  if (_context.Session().GetCurrentServerTick() < battle.StartTime()) return;

  ecs::World& world = EntityWorld();
  // At 20 ticks per second the period is 0.05 s. With frames of 0.03 s the first only stores 0.03;
  // the second reaches 0.06, runs a tick and keeps 0.01 for the next.
  const float period = 1.0f / static_cast<float>(_context.Balance().TickPerSecond());
  BattleComponent component = world.Get<BattleComponent>(battleEntity);
  component.elapsed += _frameTime;
  if (component.elapsed < period) {
    world.Set(battleEntity, component);
    return;
  }
  // Spent whether or not the step exchange admits the tick, so no backlog builds up while waiting.
  component.elapsed -= period;
  // Written back before the stages run. The local copy would otherwise overwrite anything a stage
  // changes in the BattleComponent during the tick.
  world.Set(battleEntity, component);

  const int tick = battle.Tick();
  _currentWorld = &battleWorld;
  try {
    // Advance comes first because it creates the spawners and spells of the step's commands, which
    // the stages of this same tick then find. When it returns false the tick number stays, and the
    // same tick is tried again after another period.
    if (battleWorld.Advance()) {
      OnTick(battleEntity, tick);
      battle.SetTick(tick + 1);
    }
  } catch (const std::exception& error) {
    // The tick is half applied: nothing of it may be applied again, so the battle stops here.
    Commands().Clear();
    // Cleared ahead of Fail, since Fail raises an event and its listeners should not find a tick
    // still marked as running.
    _currentWorld = nullptr;
    battleWorld.Fail("tick " + std::to_string(tick) + ": " + error.what());
  } catch (...) {
    Commands().Clear();
    _currentWorld = nullptr;
    battleWorld.Fail("tick " + std::to_string(tick) + ": unknown failure");
  }
  _currentWorld = nullptr;
}

// The stages run in the order of Stage, each to completion before the next.
void BattleSystem::OnTick(ecs::Entity battleEntity, int tick) {
  for (int i = 0; i < StageCount; ++i) {
    const auto stage = static_cast<Stage>(i);
    // The observer is called before the stage, so for a stage that throws it has already been told
    // the stage and tick.
    if (_stageObserver) _stageObserver(stage, tick);
    RunStage(stage, battleEntity, tick);
  }
  // Comes after all stages, so a hero is picked up in the tick it fell whichever stage killed it.
  ScheduleDeathRemoval();
}

void BattleSystem::RunStage(Stage stage, ecs::Entity battleEntity, int tick) {
  switch (stage) {
    case Stage::Spawner: return UpdateSpawner(battleEntity, tick);
    case Stage::Player: return UpdatePlayer(tick);
    case Stage::Unit: return UpdateUnit(tick);
    case Stage::Projectile: return UpdateProjectile(tick);
    case Stage::Aoe: return UpdateAoe(tick);
    case Stage::CooldownAndPassive: return UpdateCooldownAndPassive(tick);
    case Stage::AttackHit: return UpdateAttackHit(tick);
    case Stage::SkillHit: return UpdateSkillHit(tick);
    case Stage::Spell: return UpdateSpell(tick);
    case Stage::Damage: return UpdateDamage(tick);
    case Stage::ReshapeAbility: return UpdateReshapeAbility();
    case Stage::Heal: return UpdateHeal(tick);
    case Stage::PostStatusEffect: return UpdatePostStatusEffect(tick);
    case Stage::GlobalStatusEffect: return UpdateGlobalStatusEffect(tick);
    case Stage::NexusAction: return UpdateNexusAction(battleEntity, tick);
    case Stage::Coop: return UpdateCoop(battleEntity, tick);
  }
}

void BattleSystem::UpdateUnit(int tick) {
  // Sorted as small keys rather than whole records; the stable sort keeps the query's order among
  // equal ones as before.
  _unitOrder.clear();
  // Collecting the keys first means the query is not being walked while units are updated. The
  // list is fixed for this tick: a unit added during the loop waits for the next one, and a unit
  // that dies during it still gets its call.
  _unitGroup.ForEach<const ParameterComponent>([this](ecs::Entity, const ParameterComponent& unit) {
    _unitOrder.push_back(UnitOrderKey{unit.id, unit.number, unit.playerNo, unit.owner});
  });
  // By id, number and playerNo, the units (3,1,1), (3,0,2) and (3,0,1) are updated as (3,0,1),
  // (3,0,2), (3,1,1). Clients must agree on this order, because an earlier unit's actions can
  // affect a later one.
  std::stable_sort(_unitOrder.begin(), _unitOrder.end(), [](const UnitOrderKey& a, const UnitOrderKey& b) {
    if (a.id != b.id) return a.id < b.id;
    if (a.number != b.number) return a.number < b.number;
    return a.playerNo < b.playerNo;
  });
  for (const UnitOrderKey& unit : _unitOrder) _unitStage.UpdateUnit(tick, unit.owner);
}

// The same order as the lambda in UpdateUnit, which compares keys instead of whole components.
// Change both together.
bool BattleSystem::UnitComparer(const ParameterComponent& a, const ParameterComponent& b) {
  if (a.id != b.id) return a.id < b.id;
  if (a.number != b.number) return a.number < b.number;
  return a.playerNo < b.playerNo;
}

// Keyed to the tick of the death, not to when a window gets to draw it, so every client removes a
// dead hero on the same tick.
void BattleSystem::ScheduleDeathRemoval() {
  ecs::World& world = EntityWorld();
  // At 20 ticks per second, five seconds make a countdown of 100 ticks.
  const int countdown = _context.TimeToTick(kDeathRemovalDelay);
  for (ecs::Entity entity : _newlyDeadGroup.Entities()) {
    world.Add(entity, DestroyComponent{countdown});
    // Without the fade the hero would match the query again next tick and be scheduled a second
    // time.
    world.Add(entity, CharacterFadeComponent::Default);
  }
}

BattleWorld& BattleSystem::CurrentWorld() const {
  if (_currentWorld) return *_currentWorld;
  // Outside a tick (tools, tests): the battle world there is.
  for (ecs::Entity entity : _worldGroup.Entities()) {
    if (const std::shared_ptr<BattleWorld> world = EntityWorld().FindManaged<BattleWorld>(entity)) return *world;
  }
  throw std::logic_error("there is no battle world");
}

// Scene objects go first, while their entities still hold the links needed to reach them; the
// entities that carry only data are destroyed afterwards.
void BattleSystem::OnViewChanged(const ViewChangeEventData&) {
  using ecs::Managed;
  using ecs::With;
  ecs::World& world = EntityWorld();
  auto destroyObjects = [&world](const ecs::Query& query) {
    for (ecs::Entity entity : query.Entities()) {
      // Held here: destroying the object may end the entity that owns the reference.
      if (const std::shared_ptr<SceneLink> object = world.FindManaged<SceneLink>(entity)) object->Destroy();
    }
  };
  destroyObjects(world.CreateQuery(With<Managed<SceneLink>, ParameterComponent>{}));
  destroyObjects(world.CreateQuery(With<Managed<SceneLink>, ProjectileComponent>{}));
  // A run without a scene has no template pool, so its effects are not returned anywhere.
  if (BattleScene* scene = _context.Scene()) {
    for (ecs::Entity entity : world.CreateQuery(With<Managed<FxComponent>, Managed<SceneLink>>{}).Entities()) {
      if (const std::shared_ptr<SceneLink> object = world.FindManaged<SceneLink>(entity)) {
        // Effects are handed back for reuse instead of being destroyed like units and projectiles.
        scene->ReturnToTemplatePool(*object);
      }
    }
  }
  CleanAll<TeamComponent>();
  CleanAll<AoeComponent>();
  CleanAll<PlayerComponent>();
  CleanAll<SpellComponent>();
  CleanAll<Managed<FxSpawnerComponent>>();
  CleanAll<SpawnerComponent>();
  CleanAll<GlobalStatusEffectComponent>();
  CleanAll<PostStatusEffectComponent>();
  CleanAll<ReshapeAbilityComponent>();
  CleanAll<DamageComponent>();
  CleanAll<HealComponent>();
  CleanAll<SkillHitComponent>();
}
