/*
 * Runs a default attack in stages spread over ticks. ProcessUnitAttack queues hit entities through
 * the command buffer and sets the ticks at which the unit may act and move again. When a hit falls
 * due, ProcessHit strikes: melee queues damage items for the next tick, range hands over to a
 * projectile, and a rush then shoves a hero target. Melee amounts are fixed at the strike by
 * DamageRules, while hit points change only when the items are applied.
 */
#include "battle/simulation/rules/DefaultAttack.h"

#include <algorithm>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleBalance.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/BattleUtils.h"
#include "battle/simulation/StatusEffectExtensions.h"
#include "battle/simulation/components/DamageComponent.h"
#include "battle/simulation/components/HitEventBufferElement.h"
#include "battle/simulation/rules/DamageRules.h"
#include "battle/simulation/rules/RuleMath.h"
#include "battle/simulation/rules/UnitEffects.h"
#include "battle/simulation/stages/DefaultAttackProjectile.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/World.h"

void DefaultAttack::ProcessUnitAttack(int tick, ecs::Entity entity) {
  ecs::World& world = World();
  // A working copy: the new ticks set at the end count only once it is stored back.
  ParameterComponent parameter = world.Get<ParameterComponent>(entity);
  if (parameter.actionAvailableTick > tick) return;

  const CommonBalanceData& common = Balance().Common();
  const float rate = std::max(std::min(UnitEffects::Value(world, entity, StatusEffectType::IncAttackSpeed) -
                                           UnitEffects::Value(world, entity, StatusEffectType::DecAttackSpeed),
                                       common.maxIncAttackSpd),
                              common.maxDecAttackSpd);
  // The rate is a share of the unit's own speed: speed 2 with rate -0.5 gives 1 attack per second,
  // so the interval is one second in ticks.
  const float attacksPerSecond = parameter.attackSpeed + parameter.attackSpeed * rate;
  // No speed left (0, or slowed by all of it) would divide by zero: such a unit holds its target
  // and does not attack.
  if (!(attacksPerSecond > 0.0f)) return;
  const int attackTicks = Context().TimeToTick(1.0f / attacksPerSecond);
  const int moveTicks = Context().TimeToTick(common.moveDelay);

  // Serves as the template for the hits of this attack; the loop below changes only its tick and
  // number. The target is fixed here, even if the unit picks another before a hit strikes.
  AttackHitComponent hit{entity, parameter.target};
  if (world.HasBuffer<StatusEffectData>(entity)) {
    auto effects = world.GetBuffer<StatusEffectData>(entity);
    if (StatusEffectExtensions::HasEffect(effects, {StatusEffectType::Rush})) {
      hit.isRush = true;
      hit.rushShoveDist = BattleUtils::ToSimulation(StatusEffectExtensions::GetValue(effects, StatusEffectType::Rush));
      hit.rushNexusDamageRate = StatusEffectExtensions::GetValue2(effects, StatusEffectType::Rush);
      hit.rushNormalDamageRate = StatusEffectExtensions::GetValue3(effects, StatusEffectType::Rush);
      // Removed only after its values are copied into the hit, so the hits of this attack carry
      // the rush and the next attack does not.
      StatusEffectExtensions::RemoveEffect(effects, {StatusEffectType::Rush});
    }
  }

  if (world.HasBuffer<HitEventBufferElement>(entity)) {
    ecs::CommandBuffer& commands = Commands();
    for (const HitEventBufferElement& moment : world.GetBuffer<HitEventBufferElement>(entity)) {
      if (moment.type != HitEventType::Attack1) continue;
      // A hit entity exists from the next tick on, so it must be due one tick later at the soonest.
      hit.tick = rule_math::Add(tick, std::max(1, moment.tick));
      commands.Add(commands.CreateEntity(), hit);
      // Counts the Attack1 moments alone, as the others are skipped before they get here.
      ++hit.hitNo;
    }
  }

  // With an interval of 30 an attack at tick 100 allows the next at 130, since the check at the
  // top lets an equal tick through. The wait applies even when no hit was scheduled.
  parameter.actionAvailableTick = rule_math::Add(tick, attackTicks);
  parameter.movableTick = rule_math::Add(tick, moveTicks);
  world.Set(entity, parameter);
  Events().attackStarted.Raise(EntityEventData{entity});
}

void DefaultAttack::ProcessHit(int tick, const AttackHitComponent& attackHitComp,
                               const ParameterComponent& attackerParameter,
                               const ParameterComponent& primaryTargetParameter) {
  if (attackerParameter.IsMeleeAttack()) {
    ProcessMeleeAttack(tick, attackHitComp, attackerParameter, primaryTargetParameter);
  } else {
    DefaultAttackProjectile(System()).ProcessRangeAttack(attackerParameter, primaryTargetParameter);
  }

  // Comes after the attack, so melee splash is still measured with the target where it stood. Each
  // hit of a rush shoves again.
  if (attackHitComp.rushShoveDist > 0 && primaryTargetParameter.unitType == UnitType::Hero) {
    // Away from the attacker, whichever way it faces now. At the same x only its facing tells the
    // way, and it keeps the two mirrored clients of a battle pushing alike.
    ParameterComponent shoved = primaryTargetParameter;
    const int distance = attackHitComp.rushShoveDist;
    const int attackerX = attackerParameter.position.x;
    const int targetX = shoved.position.x;
    const bool towardsLarger = attackerX == targetX ? attackerParameter.Direction(World()) > 0.0f : attackerX < targetX;
    // For a distance of 40 and an attacker at x 100, a target at 150 goes to 190 and one at 60
    // goes to 20.
    shoved.position.x = towardsLarger ? rule_math::Add(targetX, distance) : rule_math::Sub(targetX, distance);
    World().Set(shoved.owner, shoved);
  }
}

void DefaultAttack::ProcessMeleeAttack(int tick, const AttackHitComponent& attackHitComp,
                                       const ParameterComponent& attackerParameter,
                                       const ParameterComponent& primaryTargetParameter) {
  // Below 1 the attack has no splash: it strikes the primary target alone and attackHitCount is
  // not consulted.
  if (attackerParameter.attackRange < 1) {
    ScheduleMeleeDamage(tick, attackHitComp, attackerParameter, primaryTargetParameter);
    return;
  }
  // Splash: the first enemies around the primary target in storage order, whoever they are.
  const ecs::World& world = World();
  // Counts struck enemies only; allies and units out of reach do not use up attackHitCount. The
  // primary target gets no precedence, so with a count of 2 it is left out if two other enemies in
  // reach are stored before it.
  int hits = 0;
  for (ecs::Entity entity : System().UnitGroup().Entities()) {
    if (hits >= attackerParameter.attackHitCount) break;
    const ParameterComponent unit = world.Get<ParameterComponent>(entity);
    if (unit.team == attackerParameter.team) continue;
    // Measured from the primary target, not from the attacker; a unit exactly at attackRange is
    // still hit.
    if (BattleUtils::DistanceTo(primaryTargetParameter.position, unit.position) > attackerParameter.attackRange) {
      continue;
    }
    ScheduleMeleeDamage(tick, attackHitComp, attackerParameter, unit);
    ++hits;
  }
}

void DefaultAttack::ScheduleMeleeDamage(int tick, const AttackHitComponent& attackHitComp,
                                        const ParameterComponent& attackerParameter,
                                        const ParameterComponent& targetParameter) {
  // Worked out per target, so the units of one splash can each get their own random base rate.
  const float rate =
      GetDefaultAttackDmgRate(attackerParameter, targetParameter, attackHitComp.isRush,
                              attackHitComp.rushNormalDamageRate, attackHitComp.rushNexusDamageRate);
  const int dmg = DamageRules(System()).CalcDamage(attackerParameter, targetParameter, rate);
  ecs::CommandBuffer& commands = Commands();
  // A strike at tick 50 gives an item due at tick 51.
  commands.Add(commands.CreateEntity(), DamageComponent{DamageType::Melee, attackerParameter.owner,
                                                        targetParameter.owner, dmg, 0, rule_math::Add(tick, 1)});
}

float DefaultAttack::GetDefaultAttackDmgRate(const ParameterComponent& attackerParameter,
                                             const ParameterComponent& targetParameter, bool isRush,
                                             float rushNormalDamageRate, float rushNexusDamageRate) {
  const ParameterComponent& a = attackerParameter;
  // Drawn before the special rates are looked at, so how far the generator advances depends on the
  // attacker alone, not on the target or a rush.
  float base = a.attackMinDmgRate > 0.0f ? GetBattle().NextFloat(a.attackMinDmgRate, 1.0f) : 1.0f;
  float nexusRate = a.attackNexusDmgRate;
  if (isRush) {
    // A rush replaces the nexus rate and the base only. The melee, range, air and ground rates
    // below still win over its normal rate, and a rush nexus rate of 0 falls through to them.
    nexusRate = rushNexusDamageRate;
    base = rushNormalDamageRate;
  }
  // The melee and range rates follow how the target fights, not the attacker.
  if (targetParameter.unitType == UnitType::Nexus && nexusRate > 0.0f) return nexusRate;
  // The first rate above 0 wins, so order matters: against a flying melee unit, a melee rate of
  // 1.5 is returned and the air rate is not looked at.
  if (a.attackMeleeDmgRate > 0.0f && targetParameter.IsMeleeAttack()) return a.attackMeleeDmgRate;
  if (a.attackRangeDmgRate > 0.0f && !targetParameter.IsMeleeAttack()) return a.attackRangeDmgRate;
  if (targetParameter.isAir) return a.attackAirDmgRate > 0.0f ? a.attackAirDmgRate : base;
  // A special rate of 0 means none is set, which leaves the base: 1, the drawn rate or the rush's
  // normal rate.
  return a.attackGroundDmgRate > 0.0f ? a.attackGroundDmgRate : base;
}
