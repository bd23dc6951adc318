#pragma once

#include "foundation/events/GameEvent.h"
#include "platform/ecs/Query.h"
#include "platform/ecs/System.h"

class BattleContext;
struct EntityEventData;
struct SkillUseEventData;

// Makes every unit's character follow its record each frame: scale and facing, position, flying
// height in a bubble, the walk, and the death of a unit whose hit points ran out (blown away after
// an instant kill). Attacks and skills that the simulation starts play their animations.
class AnimationSystem final : public ecs::System {
 public:
  static constexpr float ScaleSmoothTime = 0.1f;
  static constexpr float PositionSmoothTime = 0.05f;
  static constexpr float BubbleHeight = 1.6f;
  static constexpr float BubbleRiseSpeed = 1.6f;  // per second
  static constexpr float BubbleSinkSpeed = 3.2f;
  static constexpr float DeathSinkSpeed = 4.0f;
  static constexpr float BlowAwayImpulse = 10.0f;

  explicit AnimationSystem(BattleContext& context) : _context(context) {}

  void OnAttackStarted(const EntityEventData& data);
  void OnSkillStarted(const SkillUseEventData& data);

 protected:
  void OnCreate(ecs::World& world) override;
  void OnUpdate(ecs::World& world) override;
  void OnDestroy(ecs::World& world) override;

 private:
  void UpdateUnit(ecs::World& world, ecs::Entity entity, float dt);

  BattleContext& _context;
  ecs::Query _unitGroup;
  EventSubscriptions _subscriptions;
};
