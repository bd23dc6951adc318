/*
 * Turns simulation records into what is seen: each frame a unit's character is eased toward the
 * scale and position in its ParameterComponent, and the velocities that the easing needs are
 * stored back into that record. Hit points choose the branch: a living unit moves, floats and
 * walks, while a dead one enters its die state and sinks, or is hidden if it was transformed.
 * Attack and skill starts come separately, through event subscriptions held from OnCreate to
 * OnDestroy.
 */
#include "battle/presentation/AnimationSystem.h"

#include <algorithm>

#include "battle/presentation/Character.h"
#include "battle/presentation/ListenerGuard.h"
#include "battle/presentation/Rigidbody2D.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/StatusEffectExtensions.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/SkillMoveBufferData.h"
#include "battle/simulation/components/UnitTags.h"
#include "foundation/events/BattleEventData.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/World.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Vector3.h"

namespace {

// Null when the entity is gone, has no CharacterRef or its reference is empty, so callers need a
// single check.
Character* CharacterOf(const ecs::World& world, ecs::Entity entity) {
  if (!world.Exists(entity)) return nullptr;
  const std::shared_ptr<CharacterRef> ref = world.FindManaged<CharacterRef>(entity);
  return ref ? ref->Get() : nullptr;
}

}  // namespace

void AnimationSystem::OnCreate(ecs::World& world) {
  _unitGroup = world.CreateQuery(ecs::With<ecs::Managed<CharacterRef>, ParameterComponent>{});
  EventBus& events = _context.Events();
  _subscriptions.Add(events.attackStarted.Subscribe([this](const EntityEventData& data) {
    GuardListener("AnimationSystem.attackStarted", [&] { OnAttackStarted(data); });
  }));
  _subscriptions.Add(events.skillStarted.Subscribe([this](const SkillUseEventData& data) {
    GuardListener("AnimationSystem.skillStarted", [&] { OnSkillStarted(data); });
  }));
}

void AnimationSystem::OnDestroy(ecs::World&) { _subscriptions.Clear(); }

void AnimationSystem::OnAttackStarted(const EntityEventData& data) {
  if (Character* character = CharacterOf(EntityWorld(), data.entity)) character->ChangeToAttackState();
}

void AnimationSystem::OnSkillStarted(const SkillUseEventData& data) {
  // A negative animation plays nothing, and 0 falls back to the skill's number: animation 0 with
  // skill 12 enters skill state 12.
  if (data.animation < 0) return;
  if (Character* character = CharacterOf(EntityWorld(), data.entity)) {
    character->ChangeToSkillState(data.animation != 0 ? data.animation : data.skill);
  }
}

void AnimationSystem::OnUpdate(ecs::World& world) {
  const float dt = eng::Time::DeltaTime();
  for (ecs::Entity entity : _unitGroup.Entities()) {
    // A listener of an earlier unit's death may have ended this one.
    if (world.Exists(entity)) UpdateUnit(world, entity, dt);
  }
}

void AnimationSystem::UpdateUnit(ecs::World& world, ecs::Entity entity, float dt) {
  Character* character = CharacterOf(world, entity);
  if (!character) return;
  const ParameterComponent unit = world.Get<ParameterComponent>(entity);
  eng::Vector3 scaleVelocity = unit.scaleSmoothVel;
  eng::Vector3 positionVelocity = unit.positionSmoothVel;
  eng::Transform& wrapper = character->GetTransform();

  const float direction = unit.Direction(world);
  // Facing is the sign of the x scale: a direction of -1 at scale 2 aims for (-2, 2, 2), so a turn
  // passes through zero width.
  const eng::Vector3 targetScale{unit.scale * direction, unit.scale, unit.scale};
  wrapper.SetLocalScale(eng::Vector3::SmoothDamp(wrapper.LocalScale(), targetScale, scaleVelocity, ScaleSmoothTime, dt));

  // The simulation owns the record; only the smoothing state is written back.
  auto writeBack = [&] {
    if (!world.Exists(entity) || !world.Has<ParameterComponent>(entity)) return;
    ParameterComponent current = world.Get<ParameterComponent>(entity);
    current.scaleSmoothVel = scaleVelocity;
    current.positionSmoothVel = positionVelocity;
    world.Set(entity, current);
  };

  if (unit.hp > 0) {
    const bool bubble = world.HasBuffer<StatusEffectData>(entity) &&
                        StatusEffectExtensions::HasEffect(world.GetBuffer<StatusEffectData>(entity), {StatusEffectType::Bubble});
    // Air units are left out: their flying height is not touched while they live.
    if (!unit.isAir) {
      const float height = character->FlyingHeight();
      if (bubble) {
        // At 1.6 per second a bubble lifts a grounded unit to 1.6 in one second; sinking at 3.2
        // takes half as long.
        character->SetFlyingHeight(std::min(height + BubbleRiseSpeed * dt, BubbleHeight));
      } else if (height > 0.0f) {
        character->SetFlyingHeight(std::max(height - BubbleSinkSpeed * dt, 0.0f));
      }
    }
    const eng::Vector3 target = unit.WorldPosition();
    const eng::Vector3 position = eng::Vector3::SmoothDamp(wrapper.Position(), target, positionVelocity, PositionSmoothTime, dt);
    wrapper.SetPosition(position);
    writeBack();
    if (unit.unitType == UnitType::Nexus) return;
    const bool skillMoving = world.HasBuffer<SkillMoveBufferData>(entity) && world.GetBuffer<SkillMoveBufferData>(entity).Length() > 0;
    // A unit in a bubble counts as moving; otherwise it must be more than 0.01 from its target and
    // not be carried by a skill move.
    character->SetMoving(bubble || (eng::Vector3::Distance(position, target) > 0.01f && !skillMoving));
    return;
  }

  // Position is no longer eased in this branch, so only the scale velocity has changed.
  writeBack();
  if (unit.unitType == UnitType::Nexus) return;
  EventBus& events = _context.Events();
  if (unit.transformed) {
    // A transformed unit is hidden instead of dying: it skips the die state and unitDied.
    character->SetVisible(false);
    events.unitTransformed.Raise({entity});
    return;
  }
  // The die state also serves as the mark that the death was handled: the impulse and unitDied
  // belong to entering it, and later frames only sink the body.
  if (!character->IsInDieState()) {
    character->ChangeToDieState();
    // The removal countdown and the fade of a dead hero are the simulation's, set on the tick of the
    // death, so that every client removes it on the same tick.
    if (world.Has<InstantKillTag>(entity)) {
      if (auto* body = character->GetComponent<Rigidbody2D>()) {
        // The x part runs against the sign of the scale: 1 gives (-10, 10), and a mirrored -1
        // gives (10, 10).
        body->AddRelativeImpulse({wrapper.LocalScale().x * -BlowAwayImpulse, BlowAwayImpulse});
        events.blownAway.Raise({entity});
      }
    }
    events.unitDied.Raise({entity});
  }
  // At 4 per second, a unit that died at height 1.6 is down after 0.4 s.
  if (character->FlyingHeight() > 0.0f) {
    character->SetFlyingHeight(std::max(character->FlyingHeight() - DeathSinkSpeed * dt, 0.0f));
  }
}
