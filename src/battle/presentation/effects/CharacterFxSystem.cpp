/*
 * Turns battle events into visible effects on units. Handlers take one of two paths: Request
 * creates an entity with a spawner component, for effects that start at a given tick and follow a
 * body, while Show puts a pooled effect on the scene at once. Marks and shields are shown with
 * duration 0 and tagged with a component naming their owner, which brings them into the two
 * queries that OnUpdate walks to move them or hand them back to the pool. Subscriptions last from
 * OnCreate to OnDestroy.
 */
#include "battle/presentation/effects/CharacterFxSystem.h"

#include <memory>

#include "battle/presentation/BattleFxSystem.h"
#include "battle/presentation/Character.h"
#include "battle/presentation/GameObjectEntity.h"
#include "battle/presentation/ListenerGuard.h"
#include "battle/presentation/TemplatePool.h"
#include "battle/presentation/effects/EffectWrappers.h"
#include "battle/presentation/effects/FollowedObject.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleUtils.h"
#include "battle/simulation/ProjectileEventData.h"
#include "battle/simulation/SceneLink.h"
#include "battle/simulation/StatusEffectExtensions.h"
#include "battle/simulation/components/FxSpawnerComponent.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/ShieldFxComponent.h"
#include "battle/simulation/components/StatusEffectFxComponent.h"
#include "foundation/events/BattleEventData.h"
#include "foundation/events/EventBus.h"
#include "foundation/presentation/FxTable.h"
#include "platform/anim/Tweens.h"
#include "platform/ecs/World.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"

namespace {

using FxEvent = CharacterFxData::Event;

// Subscribes a member function under a name for GuardListener. The closure keeps a reference to
// the system and the bare name pointer, so the system must outlive the subscription and the name
// should be a string literal.
template <class Data>
void Listen(EventSubscriptions& subscriptions, GameEvent<Data>& event, const char* name, CharacterFxSystem& system,
            void (CharacterFxSystem::*handler)(const Data&)) {
  subscriptions.Add(event.Subscribe([&system, name, handler](const Data& data) {
    GuardListener(name, [&] { (system.*handler)(data); });
  }));
}

// Skill entries name the skill they belong to; below 1 they belong to every skill.
bool IsSkillType(FxEvent::Type type) {
  return type == FxEvent::Type::SkillStart || type == FxEvent::Type::SkillHitProcess || type == FxEvent::Type::SkillHit;
}

// The order of the tests decides the spark: a spell keeps the spell spark even when a nexus deals
// it, and a nexus uses the spark of its side whether the hit is ranged or melee. Any other damage
// type from a unit that is no nexus gives null, and OnDamaged then shows nothing.
const TemplateRef* HitSpark(const FxTable& table, DamageType type, const ParameterComponent& attacker) {
  const HitFxData& hit = table.hit;
  if (type == DamageType::Spell) return &hit.spell;
  if (attacker.unitType == UnitType::Nexus) return attacker.side == SideType::Left ? &hit.leftNexus : &hit.rightNexus;
  if (type == DamageType::Ranged) return &hit.ranged;
  if (type == DamageType::Melee) return &hit.melee;
  return nullptr;
}

}  // namespace

void CharacterFxSystem::OnCreate(ecs::World& world) {
  // Both queries ask for a scene link as well, because the follow steps need the wrapper object
  // behind each entity.
  _shieldGroup = world.CreateQuery(ecs::With<ShieldFxComponent, ecs::Managed<SceneLink>>{});
  _markGroup = world.CreateQuery(ecs::With<StatusEffectFxComponent, ecs::Managed<SceneLink>>{});

  EventBus& events = _context.Events();
  CharacterFxSystem& self = *this;
  using Self = CharacterFxSystem;
  Listen(_subscriptions, events.unitSpawned, "CharacterFxSystem.unitSpawned", self, &Self::OnUnitSpawned);
  Listen(_subscriptions, events.damaged, "CharacterFxSystem.damaged", self, &Self::OnDamaged);
  Listen(_subscriptions, events.healed, "CharacterFxSystem.healed", self, &Self::OnHealed);
  Listen(_subscriptions, events.revived, "CharacterFxSystem.revived", self, &Self::OnRevived);
  Listen(_subscriptions, events.projectileExploded, "CharacterFxSystem.projectileExploded", self,
         &Self::OnProjectileExploded);
  Listen(_subscriptions, events.statusEffectAdded, "CharacterFxSystem.statusEffectAdded", self,
         &Self::OnStatusEffectAdded);
  Listen(_subscriptions, events.shieldAdded, "CharacterFxSystem.shieldAdded", self, &Self::OnShieldAdded);
  // Marks end by the per-frame check, which also catches effects that expire without this event.
  _subscriptions.Add(events.statusEffectRemoved.Subscribe([](const StatusEffectEventData&) {}));

  // Shared by the events that play a character's own effects. Each subscription keeps a copy of
  // this closure, and with it the pointer to this system.
  auto play = [this](const char* name, ecs::Entity unit, FxEvent::Type type, ecs::Entity second, int skill) {
    GuardListener(name, [&] { PlayEffect(unit, type, second, skill); });
  };
  _subscriptions.Add(events.unitDied.Subscribe([play](const EntityEventData& data) {
    play("CharacterFxSystem.unitDied", data.entity, FxEvent::Type::Die, ecs::Entity::Null, 0);
  }));
  _subscriptions.Add(events.attackStarted.Subscribe([play](const EntityEventData& data) {
    play("CharacterFxSystem.attackStarted", data.entity, FxEvent::Type::AttackStart, ecs::Entity::Null, 0);
  }));
  // The hit target goes along as the second unit, so entries attached to the target can find its
  // body.
  _subscriptions.Add(events.attackHited.Subscribe([play](const HitEventData& data) {
    play("CharacterFxSystem.attackHited", data.attacker, FxEvent::Type::AttackHit, data.target, data.skill);
  }));
  _subscriptions.Add(events.skillStarted.Subscribe([play](const SkillUseEventData& data) {
    play("CharacterFxSystem.skillStarted", data.entity, FxEvent::Type::SkillStart, ecs::Entity::Null, data.skill);
  }));
  // Raised without a target, so Target entries never show here.
  _subscriptions.Add(events.skillHitProcessed.Subscribe([play](const HitEventData& data) {
    play("CharacterFxSystem.skillHitProcessed", data.attacker, FxEvent::Type::SkillHitProcess, ecs::Entity::Null,
         data.skill);
  }));
  _subscriptions.Add(events.skillHited.Subscribe([play](const HitEventData& data) {
    play("CharacterFxSystem.skillHited", data.attacker, FxEvent::Type::SkillHit, data.target, data.skill);
  }));
  // The unit is passed as its own second unit, so entries attached to the target land on its body
  // too.
  _subscriptions.Add(events.selfDestructed.Subscribe([play](const EntityEventData& data) {
    play("CharacterFxSystem.selfDestructed", data.entity, FxEvent::Type::SelfDestruct, data.entity, 0);
  }));
}

// The subscribed closures point to this system, so they must be gone before it is.
void CharacterFxSystem::OnDestroy(ecs::World&) { _subscriptions.Clear(); }

// Null for an entity that has ended, one without a character reference, or one whose reference is
// empty. Events can name units that are already gone, so callers check the result before using it.
Character* CharacterFxSystem::CharacterOf(ecs::Entity unit) const {
  const ecs::World& world = EntityWorld();
  if (!world.Exists(unit)) return nullptr;
  const std::shared_ptr<CharacterRef> ref = world.FindManaged<CharacterRef>(unit);
  return ref ? ref->Get() : nullptr;
}

void CharacterFxSystem::Request(const TemplateRef& templ, eng::Vector3 offset, eng::Transform* body, bool inverse,
                                int spawnTick) {
  // Callers pass the template and body unchecked and rely on this test to drop requests that have
  // nothing to show or nothing to follow.
  if (templ.IsNone() || !body) return;
  FxSpawnerComponent request;
  request.templateName = templ.Name();
  request.position = offset;
  // The request holds only a weak link to the body, so a waiting request does not keep the link
  // alive once the body is gone.
  request.target = FollowedObject::Of(&body->GetGameObject());
  request.inverse = inverse;
  request.spawnTick = spawnTick;
  // The keep time is set in seconds but the request counts in battle ticks.
  request.keepTime = _context.TimeToTick(RequestKeepTime);
  ecs::World& world = EntityWorld();
  world.AddManaged(world.CreateEntity(), std::move(request));
}

// Callers that need the effect to last pass duration 0 and attach a component to the returned
// entity; the follow steps then decide when it ends. The others pass a time in seconds.
GameObjectEntity* CharacterFxSystem::Show(const TemplateRef& templ, float duration, eng::Vector3 position) {
  // Held in a local so that the template stays loaded while the effect is created from it.
  const std::shared_ptr<eng::Template> loaded = templ.Load<eng::Template>();
  GameObjectEntity* shown = BattleFxSystem::CreateFx(_context, loaded.get(), duration);
  if (!shown) return nullptr;
  eng::Transform& t = shown->GetGameObject().GetTransform();
  // The pool hands the template's own turn to the wrapper.
  t.SetLocalRotation(TemplatePool::Instance()->TemplateRotation(templ.Name()));
  t.SetPosition(position);
  return shown;
}

void CharacterFxSystem::OnUnitSpawned(const EntityEventData& data) {
  Character* character = CharacterOf(data.entity);
  const FxTable* table = FxTable::Instance();
  if (!character || !table) return;
  const TemplateRef& own = character->FxData().spawn;
  // A character's own spawn effect replaces the shared one, but the offset comes from the shared
  // table in both cases. Start tick 0 asks for no delay.
  Request(own.IsNone() ? table->spawn.templ : own, table->spawn.offset, character->Body(), false, 0);
}

void CharacterFxSystem::OnHealed(const HealEventData& data) {
  Character* character = CharacterOf(data.target);
  const FxTable* table = FxTable::Instance();
  if (!character || !table) return;
  Request(table->heal.templ, table->heal.offset, character->Body(), false, 0);
}

void CharacterFxSystem::OnRevived(const EntityEventData& data) {
  Character* character = CharacterOf(data.entity);
  const FxTable* table = FxTable::Instance();
  if (!character || !table) return;
  Request(table->revive.templ, table->revive.offset, character->Body(), false, 0);
}

// Entries that do not fit the event are skipped one by one, so several matching entries can all
// play for a single event. Each match becomes a request of its own with its own delay.
void CharacterFxSystem::PlayEffect(ecs::Entity unit, FxEvent::Type type, ecs::Entity second, int skill) {
  const Character* character = CharacterOf(unit);
  if (!character) return;
  const ecs::World& world = EntityWorld();
  // The facing is the acting unit's, also for effects on the other unit.
  const bool inverse =
      world.Has<ParameterComponent>(unit) && world.Get<ParameterComponent>(unit).Direction(world) < 0.0f;
  const Character* other = CharacterOf(second);
  // Read once, so the delays of all entries count from the same tick.
  const int now = _context.GetBattle().Tick();

  for (const FxEvent& entry : character->FxData().events) {
    if (entry.type != type) continue;
    // The skill number counts only for skill kinds. An entry for skill 2 is skipped when skill 1
    // hits, while an entry with skill 0 plays for both; an attack entry plays whatever number it
    // carries.
    if (IsSkillType(type) && entry.skill >= 1 && entry.skill != skill) continue;
    eng::Transform* attachment = nullptr;
    if (entry.attachTarget == FxEvent::AttachTarget::Self) {
      attachment = character->Body();
    } else if (entry.attachTarget == FxEvent::AttachTarget::Target && other) {
      attachment = other->Body();
    }
    // Reached without a body when the entry wants the target and the event has none, or when the
    // chosen character has no body. Only this entry is dropped.
    if (!attachment) continue;
    // The added 1 puts even an undelayed effect after the current tick: an event at tick 100 with
    // no delay shows from 101, and with a delay worth 15 ticks from 116.
    Request(entry.templ, entry.offset, attachment, inverse, now + _context.TimeToTick(entry.delay) + 1);
  }
}

void CharacterFxSystem::OnDamaged(const DamagedEventData& data) {
  // A hit that changes nothing gets no spark.
  if (data.amt == 0) return;
  const Character* target = CharacterOf(data.target);
  const FxTable* table = FxTable::Instance();
  if (!target || !table) return;
  // An attacker already removed (a projectile of a dead shooter) leaves only the hit's own kind.
  const ecs::World& world = EntityWorld();
  const ParameterComponent& attacker = world.Exists(data.attacker) && world.Has<ParameterComponent>(data.attacker)
                                           ? world.Get<ParameterComponent>(data.attacker)
                                           : ParameterComponent::Null;
  const TemplateRef* spark = HitSpark(*table, data.type, attacker);
  if (!spark) return;
  // The zero position is only a placeholder; the real one is set at the end, once it is known
  // whether the offset has to be mirrored.
  GameObjectEntity* shown = Show(*spark, SparkTime, eng::Vector3::zero);
  if (!shown) return;

  eng::Transform& t = shown->GetGameObject().GetTransform();
  eng::Vector3 offset = table->hit.offset;
  // A target with positive x scale gets the spark mirrored: a half turn about y on top of the
  // template's rotation, and the x offset negated. With a template angle of 90 and an offset of
  // (0.5, 1, 0), the spark is set to -90 and (-0.5, 1, 0). Otherwise the rotation given by Show
  // stays.
  if (target->GetTransform().LocalScale().x > 0.0f) {
    eng::Vector3 angles = TemplatePool::Instance()->TemplateRotation(spark->Name()).eulerAngles();
    angles.y -= 180.0f;
    t.SetLocalEulerAngles(angles);
    offset.x = -offset.x;
  }
  // The offset is added in world space to the bone's position at this moment; the spark does not
  // follow the target afterwards.
  t.SetPosition(target->FindBonePosition(DamageBone) + offset);
}

void CharacterFxSystem::OnProjectileExploded(const ProjectileEventData& data) {
  const Character* shooter = CharacterOf(data.shooter);
  if (!shooter) return;
  const CharacterFxData::ProjectileData& projectile = shooter->FxData().GetProjectile(data.skill);
  // The skill's basic explosion acts as the switch: without it nothing shows, whichever projectile
  // index the event carries.
  if (projectile.explosion.IsNone()) return;
  // The event gives a simulation position, which has to be converted before it can place a scene
  // object.
  Show(projectile.GetExplosion(data.projectileIndex), ExplosionTime, BattleUtils::ToWorld(data.pos));
}

void CharacterFxSystem::OnStatusEffectAdded(const StatusEffectEventData& data) {
  const Character* character = CharacterOf(data.entity);
  eng::Transform* body = character ? character->Body() : nullptr;
  const FxTable* table = FxTable::Instance();
  if (!body || !table) return;

  // Every added effect has a mark of its own, even beside one of the same kind.
  const StatusEffectFxData mark = table->Find(data.data.type);
  if (GameObjectEntity* shown = Show(mark.templ, 0.0f, body->Position() + mark.offset)) {
    // This component brings the effect into the mark query. It keeps the effect's data so that
    // FollowMarks can look for its id on the owner, and the offset so that the mark keeps its
    // place above or beside the body.
    EntityWorld().Add(shown->Entity(), StatusEffectFxComponent{data.entity, mark.offset, data.data});
  }
  // A shake returns the body to where the shake began, so a second one started midway would leave
  // it displaced. A stun added during a tween therefore shows its mark but no shake.
  if (data.data.type == StatusEffectType::Stun && !eng::Tweens::IsTweening(*body)) {
    eng::Tweens::ShakePosition(*body, 0.25f, 0.25f, 10, 90.0f, false, true);
  }
}

void CharacterFxSystem::OnShieldAdded(const EntityEventData& data) {
  const Character* character = CharacterOf(data.entity);
  eng::Transform* body = character ? character->Body() : nullptr;
  const FxTable* table = FxTable::Instance();
  if (!body || !table) return;
  ecs::World& world = EntityWorld();
  // The shown shields themselves record who has one. A unit that gains more shield while its
  // effect is up keeps that effect, so the two never stack.
  for (ecs::Entity shield : _shieldGroup.Entities()) {
    if (world.Get<ShieldFxComponent>(shield).owner == data.entity) return;
  }
  if (GameObjectEntity* shown = Show(table->shield.templ, 0.0f, body->Position() + table->shield.offset)) {
    // Without this component the effect would not be followed or ended by FollowShields, nor found
    // by the check above.
    world.Add(shown->Entity(), ShieldFxComponent{data.entity, table->shield.offset});
  }
}

void CharacterFxSystem::OnUpdate(ecs::World& world) {
  FollowMarks(world);
  FollowShields(world);
}

void CharacterFxSystem::FollowMarks(ecs::World& world) {
  for (ecs::Entity entity : _markGroup.Entities()) {
    // Null means the wrapper was destroyed elsewhere; its entity has then been ended as well, so
    // there is nothing left to move or return.
    eng::GameObject* wrapper = EffectWrappers::Live(world, entity);
    if (!wrapper) continue;
    const StatusEffectFxComponent mark = world.Get<StatusEffectFxComponent>(entity);
    // The tests run from the owner's existence to its components, since each read needs the one
    // before. The match is by effect id, not kind: with two stuns on one unit, the end of the
    // first removes only its own mark. A dead owner loses its marks even if the effects are still
    // in its buffer.
    const bool lasts = world.Exists(mark.owner) && world.Has<ParameterComponent>(mark.owner) &&
                       world.Get<ParameterComponent>(mark.owner).hp > 0 &&
                       world.HasBuffer<StatusEffectData>(mark.owner) &&
                       StatusEffectExtensions::Exists(world.GetBuffer<StatusEffectData>(mark.owner), mark.statusEffect.id);
    if (!lasts) {
      TemplatePool::Return(wrapper);
      continue;
    }
    const Character* owner = CharacterOf(mark.owner);
    // An owner without a body leaves the mark at its last position, and the mark still ends by the
    // check above.
    if (eng::Transform* body = owner ? owner->Body() : nullptr) wrapper->GetTransform().SetPosition(body->Position() + mark.offset);
  }
}

void CharacterFxSystem::FollowShields(ecs::World& world) {
  for (ecs::Entity entity : _shieldGroup.Entities()) {
    eng::GameObject* wrapper = EffectWrappers::Live(world, entity);
    if (!wrapper) continue;
    // Works on a copy, so the owner and offset stay at hand whatever happens to the entity.
    const ShieldFxComponent shield = world.Get<ShieldFxComponent>(entity);
    if (!world.Exists(shield.owner) || !world.Has<ParameterComponent>(shield.owner)) {
      TemplatePool::Return(wrapper);
      continue;
    }
    const ParameterComponent owner = world.Get<ParameterComponent>(shield.owner);
    // Death ends the effect even if shield points remain: hp 0 with shield 20 returns it here,
    // while hp 40 with shield 0 returns it at the end of the loop.
    if (owner.hp <= 0) {
      TemplatePool::Return(wrapper);
      continue;
    }
    const Character* character = CharacterOf(shield.owner);
    if (eng::Transform* body = character ? character->Body() : nullptr) {
      wrapper->GetTransform().SetPosition(body->Position() + shield.offset);
    }
    // The last use of the wrapper in this pass, because the return destroys it.
    if (owner.shield <= 0) TemplatePool::Return(wrapper);
  }
}
