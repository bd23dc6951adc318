/*
 * Launches projectiles as simulation entities and computes two flights for each: one in ticks on
 * simulation coordinates, and one in seconds that is only drawn. Initialize fixes the start, end
 * and duration once and gives the same end and duration to the component and to the launch, so
 * both flights span the same time. Progress and SimulatedPosition depend on nothing but their
 * arguments, while Advance gathers frame time in the Projectile object and only reads the
 * component.
 */
#include "battle/simulation/rules/Projectile.h"

#include <algorithm>

#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/BattleUtils.h"
#include "battle/simulation/MathUtils.h"
#include "battle/simulation/ProjectileEventData.h"
#include "battle/simulation/components/HitTargetData.h"
#include "battle/simulation/rules/ProjectileViews.h"
#include "battle/simulation/rules/RuleMath.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/World.h"
#include "platform/math/Mathf.h"

using eng::Vector3;

ecs::Entity Projectile::Initialize(BattleSystem& system, const InitParams& initParams) {
  BattleContext& context = system.Context();
  ecs::World& world = context.EntityWorld();
  const ParameterComponent& shooter = initParams.shooter;
  const Int3 end = SimulatedEnd(initParams, shooter.Direction(world));
  const int duration = BattleUtils::CalcMoveDuration(context.Balance().TickPerSecond(), shooter.position, end,
                                                     initParams.speed);

  const ecs::Entity entity = world.CreateEntity();
  ProjectileComponent component;
  component.entity = entity;
  component.type = initParams.type;
  component.targetingFilter = initParams.targetingFilter;
  component.skill = initParams.skill;
  component.index = initParams.index;
  component.attacker = shooter.owner;
  component.target = initParams.target.owner;
  component.range = initParams.range;
  component.maxHitCount = initParams.maxHitCount;
  component.position = shooter.position;
  component.startPos = shooter.position;
  component.endPos = end;
  component.duration = duration;
  component.isDefaultAttack = initParams.isDefaultAttack;
  component.penetration = initParams.penetration;
  component.damageData = initParams.damageData;
  component.healData = initParams.healData;
  component.aoeData = initParams.aoeData;
  world.Add(entity, component);
  world.AddBuffer<HitTargetData>(entity);
  auto effects = world.AddBuffer<StatusEffectData>(entity);
  for (const StatusEffectData& effect : initParams.statusEffects) effects.Add(effect);

  ProjectileLaunch launch;
  launch.shooter = shooter.owner;
  launch.target = initParams.target.owner;
  launch.type = initParams.type;
  launch.skill = initParams.skill;
  launch.index = initParams.index;
  launch.isDefaultAttack = initParams.isDefaultAttack;
  launch.penetration = initParams.penetration;
  // Advance tests the same three conditions on the component, so a change here must be made there
  // too. Range 0 on a plain damage projectile homes; range 3 flies to a fixed point.
  launch.homing = initParams.range <= 0 && !initParams.penetration && initParams.type != ProjectileType::Dummy;
  launch.simulatedEnd = end;
  launch.dummyTargetPos = initParams.dummyTargetPos;
  launch.height = initParams.height;
  launch.duration = duration;
  system.Projectiles().Views().AttachProjectile(world, entity, launch);

  if (initParams.type != ProjectileType::Dummy) {
    context.Events().projectileFired.Raise(
        ProjectileEventData{shooter.owner, initParams.target.owner, Int3::zero, 0, 0, duration, 0});
  }
  return entity;
}

Int3 Projectile::SimulatedEnd(const InitParams& initParams, float shooterDirection) {
  // Tested before the dummy case, as in VisualEnd, so a penetrating dummy also flies along the
  // facing. From x 100 with a distance of 500 the end is 600 for a positive direction and -400
  // otherwise, zero included.
  if (initParams.penetration) {
    Int3 end = initParams.shooter.position;
    end.x = shooterDirection > 0.0f ? rule_math::Add(end.x, initParams.penetrationDist)
                                    : rule_math::Sub(end.x, initParams.penetrationDist);
    return end;
  }
  // A dummy flies to the point it was fired at, not to the blank target's origin, so that its
  // flight time and the place of its miss match the picture.
  if (initParams.type == ProjectileType::Dummy) return initParams.dummyTargetPos;
  return initParams.target.position;
}

float Projectile::Progress(int elapsed, int duration) {
  // A flight of no ticks has arrived at its first step.
  if (duration <= 0) return 1.0f;
  // Both counts become floats first, as integer division would give 0 until arrival: 3 of 12 ticks
  // is 0.25. The clamp holds a late step, such as 15 of 12, at the end.
  return eng::Mathf::Clamp01(static_cast<float>(elapsed) / static_cast<float>(duration));
}

Int3 Projectile::SimulatedPosition(Int3 startPos, Int3 endPos, int elapsed, int duration) {
  // Each place is worked out from the two ends, not from the previous place, so rounding does not
  // add up over the flight.
  const float t = Progress(elapsed, duration);
  const Vector3 a = BattleUtils::ToWorld(startPos);
  const Vector3 b = BattleUtils::ToWorld(endPos);
  return BattleUtils::ToSimulation(Vector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

Projectile::Projectile(Vector3 startPos, Vector3 visualEnd, float height)
    : _height(height), _startPos(startPos), _endPos(visualEnd), _position(startPos) {}

Vector3 Projectile::VisualEnd(Vector3 startPos, ProjectileType type, bool penetration, Int3 simulatedEnd,
                              Int3 dummyTargetPos) {
  if (penetration) {
    Vector3 end = BattleUtils::ToWorld(simulatedEnd);
    end.y = startPos.y;
    return end;
  }
  if (type == ProjectileType::Dummy) return BattleUtils::ToWorld(dummyTargetPos);
  return BattleUtils::ToWorld(simulatedEnd);
}

std::optional<Projectile::Pose> Projectile::Advance(float dt, int tickPerSecond, bool isSynchronizing,
                                                    const ProjectileComponent& component,
                                                    std::optional<Vector3> targetBone) {
  // Leaves before dt is added, so time spent waiting does not count and the picture resumes where
  // it stopped.
  if (isSynchronizing) return std::nullopt;
  _elapsed += dt;
  // Once the target's bone is gone, the last end stays. A moved end bends the path but not the
  // arrival time, since t runs over the whole flight.
  if (component.range <= 0 && component.type != ProjectileType::Dummy && !component.penetration && targetBone) {
    _endPos = *targetBone;
  }
  float t = 1.0f;
  if (tickPerSecond > 0) {
    // At 20 ticks per second a duration of 10 lasts 0.5 s, so 0.2 s gives t = 0.4. Counting at
    // least one tick keeps the divisor above zero.
    const float flightTime =
        (1.0f / static_cast<float>(tickPerSecond)) * static_cast<float>(std::max(component.duration, 1));
    t = std::min(_elapsed / flightTime, 1.0f);
  }
  const Vector3 ground = Vector3::Lerp(_startPos, _endPos, t);
  Pose pose;
  // Taken before _position is overwritten: it points from the last drawn place to the end.
  pose.heading = _endPos - _position;
  pose.shadow = ground;
  pose.position = Vector3(ground.x, MathUtils::Parabola(_startPos.y, _endPos.y, _height, t), ground.z);
  _position = pose.position;
  return pose;
}
