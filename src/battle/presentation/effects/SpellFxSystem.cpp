/*
 * Shows spells in two stages. When the controlled player uses a card, marks are requested at the
 * points it will reach; when the spell starts, pooled bodies are spawned there, each with a
 * component holding its path and timing. OnUpdate advances those bodies every frame, returns each
 * to the pool when its time is up and then calls Land for the explosion. Both stages take their
 * points from TargetPoint, so marks and bodies agree.
 */
#include "battle/presentation/effects/SpellFxSystem.h"

#include <algorithm>
#include <memory>

#include "battle/presentation/GameObjectEntity.h"
#include "battle/presentation/ListenerGuard.h"
#include "battle/presentation/TemplatePool.h"
#include "battle/presentation/effects/EffectWrappers.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleUtils.h"
#include "battle/simulation/ECSExtensions.h"
#include "battle/simulation/SceneLink.h"
#include "battle/simulation/components/FxSpawnerComponent.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/SpellComponent.h"
#include "battle/simulation/components/SpellFxComponent.h"
#include "foundation/BattleCard.h"
#include "foundation/events/BattleEventData.h"
#include "foundation/events/EventBus.h"
#include "foundation/presentation/FxTable.h"
#include "platform/anim/Tweens.h"
#include "platform/ecs/World.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/gfx/Camera.h"

namespace {

// Bodies per spell: one per whole step of its reach.
int StepCount(const SpellStackData& stack) { return stack.dist / BattleUtils::ToSimulation(SpellFxSystem::StepLength); }

// Does nothing without a main camera or while the camera is already tweening, so meteors landing
// together cause one shake.
void ShakeCamera() {
  eng::Camera* camera = eng::Camera::Main();
  if (!camera) return;
  // Shakes end where they started, so one begun during another would leave the camera off its place.
  eng::Transform& t = camera->GetTransform();
  if (eng::Tweens::IsTweening(t)) return;
  eng::Tweens::ShakePosition(t, 0.1f, 0.1f, 10, 90.0f, false, true);
}

}  // namespace

void SpellFxSystem::OnCreate(ecs::World& world) {
  _bodyGroup = world.CreateQuery(ecs::With<SpellFxComponent, ecs::Managed<SceneLink>>{});
  EventBus& events = _context.Events();
  _subscriptions.Add(events.cardUsed.Subscribe([this](const BattleCard& card) {
    GuardListener("SpellFxSystem.cardUsed", [&] { OnCardUsed(card); });
  }));
  _subscriptions.Add(events.spellStarted.Subscribe([this](const EntityEventData& data) {
    GuardListener("SpellFxSystem.spellStarted", [&] { OnSpellStarted(data); });
  }));
}

void SpellFxSystem::OnDestroy(ecs::World&) { _subscriptions.Clear(); }

// Empty when the side has no nexus with parameters. Recovery stays on the nexus at every step;
// other spells move away from it along x, to the right for the left side and to the left for the
// right. If StepLength were 2, step 3 would lie 2 * 3 - 1 = 5 from the nexus.
std::optional<eng::Vector3> SpellFxSystem::TargetPoint(SpellAction action, SideType side, int step) const {
  ecs::World& world = EntityWorld();
  const ecs::Entity nexus = ECSExtensions::FindNexus(world, side);
  if (nexus.IsNull() || !world.Has<ParameterComponent>(nexus)) return std::nullopt;
  const eng::Vector3 p = world.Get<ParameterComponent>(nexus).WorldPosition();
  if (action == SpellAction::Recovery) return p;
  const float d = StepLength * static_cast<float>(step) - 1.0f;
  return p + eng::Vector3(side == SideType::Left ? d : -d, 0.0f, 0.0f);
}

// No target is set on the request, so the effect stays at the given position. An empty name is
// dropped here, which lets callers pass on templates that may be absent.
void SpellFxSystem::Request(const std::string& templateName, eng::Vector3 position, float keepTime) {
  if (templateName.empty()) return;
  FxSpawnerComponent request;
  request.templateName = templateName;
  request.position = position;
  request.keepTime = _context.TimeToTick(keepTime);
  ecs::World& world = EntityWorld();
  world.AddManaged(world.CreateEntity(), std::move(request));
}

void SpellFxSystem::OnCardUsed(const BattleCard& card) {
  const Battle& battle = _context.GetBattle();
  // Only the controlled player's own cards are marked at this stage.
  if (card.playerNo != battle.ControlPlayerNo()) return;
  const FxTable* table = FxTable::Instance();
  if (!table) return;
  const PlayerComponent player = ECSExtensions::FindPlayer(EntityWorld(), card.playerNo);
  if (player == PlayerComponent::Null) return;

  const SpellData& spell = _context.Balance().GetCard(card.type).spell;
  const SpellFxData fx = table->Find(spell.action);
  if (fx.use.IsNone()) return;
  // Unlike the bodies, marks have no minimum of one: a spell that reaches less than a whole step
  // gets none here.
  const int steps = StepCount(spell.GetStack(card.stack, battle.Wave()));
  for (int i = 1; i <= steps; ++i) {
    if (const std::optional<eng::Vector3> target = TargetPoint(spell.action, player.side, i)) {
      Request(fx.use.Name(), *target, MarkTime);
    }
  }
}

void SpellFxSystem::OnSpellStarted(const EntityEventData& data) {
  ecs::World& world = EntityWorld();
  const FxTable* table = FxTable::Instance();
  if (!table || !world.Exists(data.entity) || !world.Has<SpellComponent>(data.entity)) return;
  const SpellComponent spell = world.Get<SpellComponent>(data.entity);
  const PlayerComponent caster = ECSExtensions::FindPlayer(world, spell.playerNo);
  if (caster == PlayerComponent::Null) return;

  const SpellData& card = _context.Balance().GetCard(spell.type).spell;
  const SpellAction action = card.action;
  const SpellFxData fx = table->Find(action);
  const SpellStackData stack = card.GetStack(spell.stack, _context.GetBattle().Wave());

  float flightTime = fx.duration;
  // A meteor ignores the table's duration and flies for the time between its start and hit ticks,
  // so that it lands with the hit: 90 ticks at 30 per second give 3 seconds.
  if (action == SpellAction::Meteor) {
    const int tickPerSecond = _context.Balance().TickPerSecond();
    flightTime = tickPerSecond > 0
                     ? static_cast<float>(spell.hitTick - spell.startTick) / static_cast<float>(tickPerSecond)
                     : 0.0f;
  }
  // OnUpdate divides by this time, so it must be above zero. Written as a negation, the test also
  // catches a value that is not a number.
  if (!(flightTime > 0.0f)) flightTime = DefaultFlightTime;

  // Meteors fall in from behind and above the nexus of the caster's team.
  std::optional<eng::Vector3> meteorStart;
  if (action == SpellAction::Meteor) {
    const ecs::Entity nexus = ECSExtensions::FindNexus(world, caster.team);
    if (nexus.IsNull() || !world.Has<ParameterComponent>(nexus)) return;
    const float behind = caster.side == SideType::Right ? 5.0f : -5.0f;
    meteorStart = world.Get<ParameterComponent>(nexus).WorldPosition() + eng::Vector3(behind, 10.0f, 0.0f);
  }

  const TemplateRef warningMark = fx.GetWarningMark(caster.side);
  // Even a spell shorter than one step gets a body.
  const int steps = std::max(1, StepCount(stack));
  for (int i = 1; i <= steps; ++i) {
    const std::optional<eng::Vector3> target = TargetPoint(action, caster.side, i);
    // The missing nexus would be missing for the later steps too, so the whole loop ends.
    if (!target) return;
    // Anything but a meteor begins on its own target.
    const eng::Vector3 start = meteorStart.value_or(*target);
    // The main body has no speed and no delay: a meteor crosses from start to target over the
    // flight time, and the others stay on the target until it ends.
    SpellFxComponent body{action, start, *target, 0.0f, flightTime, 0.0f, 0.0f};
    // Without a main body the step gets neither a warning mark nor extra bodies.
    if (!SpawnBody(fx.main.Name(), body)) continue;
    Request(warningMark.Name(), *target, MarkTime);

    for (const SpellFxData::ExtraSpawn& extra : fx.extraSpawns) {
      SpellFxComponent extraBody = body;
      extraBody.targetPos = *target + extra.offset;
      const bool fromStart = action == SpellAction::Meteor || action == SpellAction::Tornado;
      // Extra bodies of a meteor or tornado leave from the main body's start and travel to their
      // own offset target; those of other spells appear right on it.
      extraBody.startPos = fromStart ? start : extraBody.targetPos;
      extraBody.speed = extra.speed;
      extraBody.delay = extra.delay;
      SpawnBody(fx.main.Name(), extraBody);
    }
  }
}

bool SpellFxSystem::SpawnBody(const std::string& templateName, const SpellFxComponent& body) {
  TemplatePool* pool = TemplatePool::Instance();
  eng::GameObject* wrapper = pool ? pool->Spawn(templateName) : nullptr;
  if (!wrapper) return false;
  eng::Transform& t = wrapper->GetTransform();
  // The pooled instance has given up its own rotation, so the wrapper has to carry it.
  t.SetLocalRotation(pool->TemplateRotation(templateName));
  t.SetPosition(body.startPos);
  ecs::World& world = EntityWorld();
  // The component goes in once the wrapper has its entity, and from then on OnUpdate drives the
  // body.
  world.Add(GameObjectEntity::Link(*wrapper, world).Entity(), body);
  return true;
}

void SpellFxSystem::OnUpdate(ecs::World& world) {
  const float dt = eng::Time::DeltaTime();
  for (ecs::Entity entity : _bodyGroup.Entities()) {
    eng::GameObject* wrapper = EffectWrappers::Live(world, entity);
    if (!wrapper) continue;
    SpellFxComponent body = world.Get<SpellFxComponent>(entity);
    // A delayed body waits at its start. The frame that ends the delay also moves it by the full
    // frame time: with a delay of 0.05 and frames of 0.02 it waits two frames, then starts in the
    // third with 0.02 elapsed.
    if (body.delay > 0.0f) {
      body.delay -= dt;
      if (body.delay > 0.0f) {
        world.Set(entity, body);
        continue;
      }
    }
    body.elapsed += dt;
    const float r = body.elapsed / body.duration;

    eng::Transform& t = wrapper->GetTransform();
    if (body.action == SpellAction::Meteor) {
      // Meteors are placed by their share of the flight time, so their own speed value plays no
      // part.
      t.SetPosition(eng::Vector3::Lerp(body.startPos, body.targetPos, r));
    } else if (body.speed <= 0.0f) {
      t.SetPosition(body.targetPos);
    } else {
      // Speed sets the pace but not the end: the body is returned when its time is up, whether or
      // not it has arrived.
      t.SetPosition(eng::Vector3::MoveTowards(t.Position(), body.targetPos, body.speed * dt));
    }
    if (r < 1.0f) {
      // The component was read as a copy, so the elapsed time is lost unless it is written back.
      world.Set(entity, body);
      continue;
    }
    TemplatePool::Return(wrapper);
    // Without a pool to take it back the body would land again every frame.
    if (world.Exists(entity)) {
      world.DestroyEntity(entity);
      eng::Object::Destroy(wrapper);
    }
    // Uses the local copy, because the wrapper and its entity are gone by now.
    Land(body);
  }
}

void SpellFxSystem::Land(const SpellFxComponent& body) {
  if (body.action == SpellAction::Meteor) ShakeCamera();
  if (const FxTable* table = FxTable::Instance()) {
    const SpellFxData fx = table->Find(body.action);
    // The explosion sits at the planned target, not at the body's last position, which a slow body
    // may not have reached.
    Request(fx.explosion.Name(), body.targetPos, ExplosionTime);
  }
}
