/*
 * Carries out the dash stored in a unit's move buffer, one tick per call. ProcessSkillMove moves
 * the unit, deals a damage pulse when the interval is due, counts the tick and, when the time is
 * up, removes the dash and finishes it, with a blast if the data asks for one. Progress lives in
 * the buffer's first element between calls, and the list of damaged units keeps one dash from
 * hitting an enemy twice with its pulses. Damage is queued for the next tick.
 */
#include "battle/simulation/rules/SkillMovement.h"

#include <algorithm>
#include <vector>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleBalance.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/components/DamageComponent.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/SkillMoveDamageTargetData.h"
#include "battle/simulation/components/UnitTags.h"
#include "battle/simulation/rules/DamageRules.h"
#include "battle/simulation/rules/RuleMath.h"
#include "battle/simulation/rules/SkillShove.h"
#include "battle/simulation/rules/StatusEffects.h"
#include "battle/simulation/rules/Targeting.h"
#include "battle/simulation/rules/UnitMovement.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/World.h"

namespace {

void ScheduleDamage(ecs::CommandBuffer& commands, int tick, ecs::Entity attacker, ecs::Entity target, int dmg) {
  commands.Add(commands.CreateEntity(),
               DamageComponent{DamageType::Ranged, attacker, target, dmg, 0, rule_math::Add(tick, 1)});
}

bool Contains(const ecs::DynamicBuffer<SkillMoveDamageTargetData>& damaged, ecs::Entity entity) {
  return std::any_of(damaged.begin(), damaged.end(),
                     [entity](const SkillMoveDamageTargetData& element) { return element.entity == entity; });
}

}  // namespace

// Returns true for each tick spent dashing, the last included, and false when the unit has no
// dash.
bool SkillMovement::ProcessSkillMove(int tick, ecs::Entity entity) {
  ecs::World& world = World();
  if (!world.HasBuffer<SkillMoveBufferData>(entity)) return false;
  if (world.GetBuffer<SkillMoveBufferData>(entity).IsEmpty()) return false;
  SkillMoveBufferData dash = world.GetBuffer<SkillMoveBufferData>(entity)[0];

  UnitMovement(System()).ProcessMove(entity, dash.speed);
  if (dash.param.hitInterval > 0.0f) {
    // An interval under half a tick rounds to none; it pulses on every tick instead.
    const int interval = std::max(1, Context().TimeToTick(dash.param.hitInterval));
    // The count starts at 0, so the first tick pulses: an interval of 3 over 10 ticks pulses at 0,
    // 3, 6 and 9. The unit has already moved, so the pulse is centred on its new place.
    if (dash.elapsed % interval == 0) ProcessSkillMoveDamage(tick, entity, dash);
  }

  dash.elapsed = rule_math::Add(dash.elapsed, 1);
  // Fetched anew instead of being held across the move and the pulse, which work on the world in
  // between.
  ecs::DynamicBuffer<SkillMoveBufferData> moves = world.GetBuffer<SkillMoveBufferData>(entity);
  moves[0] = dash;
  // With keepTick 10 the tenth call ends the dash. A keepTick of 0 still gets one tick of
  // movement.
  if (dash.elapsed < dash.keepTick) return true;
  // Removed before the finish, so the buffer is free for a new dash; the finish works from the
  // local copy.
  moves.RemoveAt(0);
  PostProcessSkillMove(tick, entity, dash);
  return true;
}

void SkillMovement::ProcessSkillMoveDamage(int tick, ecs::Entity entity, const SkillMoveBufferData& data) {
  const SkillActionData::MoveData& move = data.param;
  if (move.damage <= 0.0f && move.shoveDist < 1) return;
  ecs::World& world = World();
  if (!world.HasBuffer<SkillMoveDamageTargetData>(entity)) return;
  const ParameterComponent unit = world.Get<ParameterComponent>(entity);

  const std::vector<ParameterComponent> targets =
      Targeting(System()).BuildTargets(unit, TargetType::Enemy, data.targetSort, data.targetingFilter, false,
                                       unit.position, SkillUsage::Active, move.damageRange, SkillCondition::None,
                                       0.0f, false);
  ecs::DynamicBuffer<SkillMoveDamageTargetData> damaged = world.GetBuffer<SkillMoveDamageTargetData>(entity);
  DamageRules damageRules(System());
  SkillShove shove(System());
  int hits = 0;
  for (const ParameterComponent& target : targets) {
    // Each enemy is hit once per dash.
    if (Contains(damaged, target.owner)) continue;
    damaged.Add(SkillMoveDamageTargetData{target.owner});
    // Made also for a push-only dash, at the bare attack.
    ScheduleDamage(Commands(), tick, unit.owner, target.owner, damageRules.CalcDamage(unit, target, move.damage));
    if (move.shoveDist >= 1) shove.DoShove(unit, target, SkillActionTargetType::Target, move.shoveDist);
    ++hits;
    // The limit holds for one pulse, not the dash, and enemies already hit do not count. With a
    // limit of 2 and five enemies staying in range, three pulses hit 2, 2 and 1.
    if (move.maxDamageTargetCount >= 1 && hits >= move.maxDamageTargetCount) break;
  }
}

void SkillMovement::PostProcessSkillMove(int tick, ecs::Entity entity, const SkillMoveBufferData& data) {
  ecs::World& world = World();
  const SkillActionData::MoveData& move = data.param;
  ParameterComponent parameter = world.Get<ParameterComponent>(entity);
  // At 20 ticks per second, a delay of 0.5 s after a dash ending on tick 100 gives 110.
  const int movableTick = rule_math::Add(tick, Context().TimeToTick(Balance().Common().moveDelay));

  const bool blownUp = move.selfDestructRange >= 1;
  if (blownUp) {
    // Only this copy is at 0 hit points during the blast; the world's record follows further down,
    // in a single write.
    ParameterComponent blown = parameter;
    blown.hp = 0;
    blown.movableTick = movableTick;
    const std::vector<ParameterComponent> targets =
        Targeting(System()).BuildTargets(blown, TargetType::Enemy, data.targetSort, data.targetingFilter, false,
                                         parameter.position, SkillUsage::Active, move.selfDestructRange,
                                         SkillCondition::None, 0.0f, false);
    DamageRules damageRules(System());
    SkillShove shove(System());
    int count = 0;
    for (const ParameterComponent& target : targets) {
      const float rate = GetBattle().NextFloat(move.selfDestructMinDamage, move.selfDestructMaxDamage);
      ++count;
      ScheduleDamage(Commands(), tick, parameter.owner, target.owner, damageRules.CalcDamage(blown, target, rate));
      if (move.selfDestructShoveDist >= 1) {
        shove.DoShove(blown, target, SkillActionTargetType::Target, move.selfDestructShoveDist);
      }
      // Tested after the target is dealt with, so a limit of 3 hits three, and those beyond it
      // take no random draw. Below 1 there is no limit.
      if (move.selfDestructMaxTarget >= 1 && count >= move.selfDestructMaxTarget) break;
    }
    Events().selfDestructed.Raise(EntityEventData{parameter.owner});
    parameter.hp = 0;
  }

  parameter.movableTick = movableTick;
  // Written before the status effect is added, so that the effect meets a record that already has
  // the new movableTick and, after a blast, 0 hit points.
  world.Set(entity, parameter);
  // Blown up: dead like any fallen unit, so that it leaves the living and its body is taken away.
  if (blownUp && parameter.unitType != UnitType::Nexus) world.Add(entity, DeadTag{});
  if (move.statusEffect.type != StatusEffectType::None) {
    StatusEffects(System()).AddStatusEffect(tick, parameter, parameter, move.statusEffect, true);
  }
}
