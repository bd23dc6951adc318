/*
 * Shows timed effects in the battle. Each tick event leaves a Job entity, and the next update
 * works through the jobs: it first ends or moves shown effects for that tick, then turns due
 * FxSpawnerComponent requests into pooled wrappers that carry an FxComponent. After the jobs, and
 * also in frames without one, effects are moved onto the objects they follow. The miss and nexus
 * listeners only queue requests, while CreateFx spawns directly.
 */
#include "battle/presentation/BattleFxSystem.h"

#include "battle/presentation/GameObjectEntity.h"
#include "battle/presentation/ListenerGuard.h"
#include "battle/presentation/SceneObjectLink.h"
#include "battle/presentation/TemplatePool.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleUtils.h"
#include "battle/simulation/ProjectileEventData.h"
#include "battle/simulation/components/FxComponent.h"
#include "battle/simulation/components/FxSpawnerComponent.h"
#include "foundation/events/BattleEventData.h"
#include "foundation/events/EventBus.h"
#include "foundation/presentation/FxTable.h"
#include "platform/ecs/World.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"

namespace {

eng::GameObject* WrapperOf(const ecs::World& world, ecs::Entity entity) {
  const std::shared_ptr<SceneLink> link = world.FindManaged<SceneLink>(entity);
  return SceneObjectLink::ObjectOf(link.get());
}

// The followed object's transform; none once it is gone.
eng::Transform* Followed(const std::weak_ptr<SceneLink>& target) {
  // Locked only for this call, so an effect does not keep its target's link alive.
  const std::shared_ptr<SceneLink> link = target.lock();
  eng::GameObject* object = SceneObjectLink::ObjectOf(link.get());
  return object ? &object->GetTransform() : nullptr;
}

// The shown effect's wrapper; an effect whose wrapper someone destroyed loses its entity.
eng::GameObject* LiveWrapper(ecs::World& world, ecs::Entity entity) {
  if (!world.Exists(entity) || !world.HasManaged<FxComponent>(entity)) return nullptr;
  eng::GameObject* wrapper = WrapperOf(world, entity);
  if (!wrapper) world.DestroyEntity(entity);
  return wrapper;
}

void FollowTarget(eng::GameObject& wrapper, const FxComponent& fx) {
  // Without a living target the wrapper stays where it was last put.
  if (eng::Transform* target = Followed(fx.target)) wrapper.GetTransform().SetPosition(target->Position() + fx.position);
}

}  // namespace

BattleFxSystem::BattleFxSystem(BattleContext& context, ViewSource currentView)
    : _context(context), _currentView(std::move(currentView)) {}

void BattleFxSystem::OnCreate(ecs::World& world) {
  _jobGroup = world.CreateQuery(ecs::With<Job>{});
  _fxGroup = world.CreateQuery(ecs::With<ecs::Managed<FxComponent>>{});
  _requestGroup = world.CreateQuery(ecs::With<ecs::Managed<FxSpawnerComponent>>{});
  EventBus& events = _context.Events();
  _subscriptions.Add(events.tickIncreased.Subscribe([this](int tick) { OnTickIncreased(tick); }));
  _subscriptions.Add(events.projectileMissed.Subscribe([this](const ProjectileEventData& data) {
    GuardListener("BattleFxSystem.projectileMissed", [&] { OnProjectileMissed(data); });
  }));
  _subscriptions.Add(events.nexusMoved.Subscribe([this](const EntityEventData& data) {
    GuardListener("BattleFxSystem.nexusMoved", [&] { OnNexusMoved(data); });
  }));
}

void BattleFxSystem::OnDestroy(ecs::World&) { _subscriptions.Clear(); }

// One entity per tick, so several ticks within a frame are each worked through. StepEffects needs
// this, because it tests the end tick for equality.
void BattleFxSystem::OnTickIncreased(int tick) { EntityWorld().CreateEntity(Job{tick}); }

void BattleFxSystem::OnProjectileMissed(const ProjectileEventData& data) {
  const FxTable* table = FxTable::Instance();
  if (!table || table->projectileMiss.templ.IsNone()) return;
  FxSpawnerComponent request;
  request.templateName = table->projectileMiss.templ.Name();
  request.position = BattleUtils::ToWorld(data.pos) + table->projectileMiss.offset;
  ecs::World& world = EntityWorld();
  world.AddManaged(world.CreateEntity(), std::move(request));
}

void BattleFxSystem::OnNexusMoved(const EntityEventData& data) {
  const FxTable* table = FxTable::Instance();
  if (!table || table->nexusDust.templ.IsNone()) return;
  ecs::World& world = EntityWorld();
  FxSpawnerComponent request;
  request.templateName = table->nexusDust.templ.Name();
  // An offset from the target here, whereas OnProjectileMissed gives a point in the world.
  request.position = table->nexusDust.offset;
  request.target = world.FindManaged<SceneLink>(data.entity);
  world.AddManaged(world.CreateEntity(), std::move(request));
}

void BattleFxSystem::OnUpdate(ecs::World& world) {
  for (ecs::Entity job : _jobGroup.Entities()) {
    const int tick = world.Get<Job>(job).tick;
    Commands().DestroyEntity(job);
    // Effects end before new ones spawn, so wrappers returned on this tick are back in the pool
    // for its requests.
    StepEffects(world, tick);
    ProcessRequests(world, tick);
  }
  Follow(world);
}

void BattleFxSystem::StepEffects(ecs::World& world, int tick) {
  for (ecs::Entity entity : _fxGroup.Entities()) {
    eng::GameObject* wrapper = LiveWrapper(world, entity);
    if (!wrapper) continue;
    const FxComponent fx = *world.GetManaged<FxComponent>(entity);
    // A negative end tick means no time limit, as CreateFx sets for a duration of zero or less.
    if (fx.endTick < 0) continue;
    if (fx.endTick == tick) {
      // Removed first, so the pooled wrapper no longer counts as a shown effect and is neither
      // followed nor returned again.
      world.RemoveManaged<FxComponent>(entity);
      TemplatePool::Return(wrapper);
      continue;
    }
    FollowTarget(*wrapper, fx);
  }
}

void BattleFxSystem::ProcessRequests(ecs::World& world, int tick) {
  for (ecs::Entity entity : _requestGroup.Entities()) {
    // A request taken by an earlier job of this update is gone already.
    if (!world.Exists(entity)) continue;
    // Outside the battle view requests are discarded, not kept, so they do not pile up until it
    // returns. With no view source this check is skipped.
    if (_currentView && _currentView() != ViewType::Battle) {
      world.DestroyEntity(entity);
      continue;
    }
    const FxSpawnerComponent request = *world.GetManaged<FxSpawnerComponent>(entity);
    // A spawnTick below 1 means at once. A request for tick 50 waits through 49 and spawns on 50;
    // if first seen on 51 it is dropped.
    if (request.spawnTick >= 1 && request.spawnTick > tick) continue;
    // Destroyed before the checks below, so a request that cannot be shown is not tried again.
    world.DestroyEntity(entity);
    if (request.spawnTick >= 1 && request.spawnTick < tick) continue;  // came too late

    TemplatePool* pool = TemplatePool::Instance();
    if (!pool || request.templateName.empty()) continue;
    eng::GameObject* wrapper = pool->Spawn(request.templateName);
    if (!wrapper) continue;
    GameObjectEntity& link = GameObjectEntity::Link(*wrapper, world);

    eng::Vector3 angles = pool->TemplateRotation(request.templateName).eulerAngles();
    eng::Vector3 offset = request.position;
    // Mirrors the effect: half a turn about y and the x offset negated, so (2, 1, 0) becomes (-2,
    // 1, 0).
    if (request.inverse) {
      angles.y -= 180.0f;
      offset.x = -offset.x;
    }
    eng::Transform& t = wrapper->GetTransform();
    t.SetLocalEulerAngles(angles);
    if (eng::Transform* target = Followed(request.target)) {
      t.SetPosition(target->Position() + offset);
    } else {
      t.SetPosition(offset);
    }
    // keepTime counts ticks: 30 at tick 100 ends the effect on 130. Zero or less takes the default
    // time.
    const int keep = request.keepTime > 0 ? request.keepTime : _context.TimeToTick(2.0f);
    world.AddManaged(link.Entity(), FxComponent{request.target, offset, tick + keep});
  }
}

void BattleFxSystem::Follow(ecs::World& world) {
  // Runs on every update, so an effect keeps up with its target between ticks.
  for (ecs::Entity entity : _fxGroup.Entities()) {
    if (eng::GameObject* wrapper = LiveWrapper(world, entity)) FollowTarget(*wrapper, *world.GetManaged<FxComponent>(entity));
  }
}

// Returns null for a missing template or pool and for a failed spawn, so callers must check the
// result.
GameObjectEntity* BattleFxSystem::CreateFx(BattleContext& context, const eng::Template* templ, float duration,
                                           eng::Transform* parent) {
  TemplatePool* pool = TemplatePool::Instance();
  if (!templ || !pool) return nullptr;
  eng::GameObject* wrapper = pool->Spawn(templ);
  if (!wrapper) return nullptr;
  wrapper->GetTransform().SetParent(parent, true);
  ecs::World& world = context.EntityWorld();
  GameObjectEntity& link = GameObjectEntity::Link(*wrapper, world);
  const int endTick = duration > 0.0f ? context.GetBattle().Tick() + context.TimeToTick(duration) : -1;
  // With no target, FollowTarget leaves the wrapper alone, and a parent is what can carry it
  // along.
  world.AddManaged(link.Entity(), FxComponent{{}, eng::Vector3::zero, endTick});
  return &link;
}
