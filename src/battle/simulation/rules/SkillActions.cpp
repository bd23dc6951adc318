/*
 * Applies one action of a skill to one target: ProcessSkillAction runs the gates and hands the
 * action to the handler for its type. Damage, healing and summons are recorded in the command
 * buffer as new entities due on tick + 1, while shields and the caster's own death are written to
 * the world directly. Handlers write back whole unit records made from the copies they were given,
 * so such a write also puts back the other fields as the copy holds them. Chances and rates draw
 * from the battle's random numbers, which makes the number and order of draws part of the result.
 */
#include "battle/simulation/rules/SkillActions.h"

#include <vector>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/BattleUtils.h"
#include "battle/simulation/components/DamageComponent.h"
#include "battle/simulation/components/HealComponent.h"
#include "battle/simulation/components/SkillMoveBufferData.h"
#include "battle/simulation/components/SkillMoveDamageTargetData.h"
#include "battle/simulation/components/SpawnerComponent.h"
#include "battle/simulation/components/UnitTags.h"
#include "battle/simulation/rules/DamageRules.h"
#include "battle/simulation/rules/RuleMath.h"
#include "battle/simulation/rules/SkillSelection.h"
#include "battle/simulation/rules/SkillShove.h"
#include "battle/simulation/rules/StatusEffects.h"
#include "battle/simulation/rules/Targeting.h"
#include "foundation/balance/SkillData.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/World.h"

namespace {

// The skill's own filter wins; None means it sets none, and the caster's filter stands in.
TargetingFilter FilterOf(const SkillData& skillData, const ParameterComponent& caster) {
  return skillData.targetingFilter == TargetingFilter::None ? caster.targetingFilter : skillData.targetingFilter;
}

}  // namespace

void SkillActions::ProcessSkillAction(int tick, const ParameterComponent& attackerParameter,
                                      const ParameterComponent& targetParameter, int skill, int hitNo,
                                      int targetCount, const SkillActionData& action) {
  // Only damage repeats on the later hits of a cast.
  if (hitNo >= 1 && action.type != SkillAction::Damage) return;
  // A failed condition returns before the chance is tested, so an action stopped here takes no
  // random draw. Moving the chance up would shift every later draw of the battle.
  switch (action.condition) {
    case SkillCondition::LessThanHp:
      // Equality passes: with a value of 300, a target at 300 hit points is acted on and one at
      // 301 is not.
      if (targetParameter.hp > action.conditionValue) return;
      break;
    case SkillCondition::GreaterThanTargetCount:
      // The value is the smallest count that passes: 3 stops a hit on two targets and lets through
      // a hit on three.
      if (action.conditionValue > targetCount) return;
      break;
    case SkillCondition::None:
    case SkillCondition::LessThanHpRate:
      break;
  }
  if (!PassesChance(action.chance)) return;

  switch (action.type) {
    case SkillAction::Damage:
      ProcessSkillAction_Damage(tick, attackerParameter, targetParameter, skill, action);
      break;
    case SkillAction::Heal:
      ProcessSkillAction_Heal(tick, attackerParameter, targetParameter, action);
      break;
    case SkillAction::Shove:
      ProcessSkillAction_Shove(attackerParameter, targetParameter, action);
      break;
    case SkillAction::InstantKill:
      ProcessSkillAction_InstantKill(tick, attackerParameter, targetParameter, skill, action);
      break;
    case SkillAction::GetShield:
      ProcessSkillAction_GetShield(targetParameter, action);
      break;
    case SkillAction::StatusEffect:
      ProcessSkillAction_StatusEffect(tick, attackerParameter, targetParameter, action);
      break;
    case SkillAction::RandomDamage:
      ProcessSkillAction_RandomDamage(tick, attackerParameter, targetParameter, skill, action);
      break;
    case SkillAction::Summon:
      ProcessSkillAction_Summon(tick, targetParameter, action);
      break;
    case SkillAction::Move:
      ProcessSkillAction_Move(attackerParameter, skill, action);
      break;
    case SkillAction::SelfDestruct:
      ProcessSkillAction_SelfDestruct(tick, attackerParameter, skill, action);
      break;
    case SkillAction::None:
    case SkillAction::Aoe:
    default:
      // No rule: stopping the battle over a line of balance data would serve nobody, and every
      // client skips it alike.
      break;
  }
}

bool SkillActions::PassesChance(int chance) {
  // A chance of 0 or less is no gate at all: it passes and leaves the random sequence untouched. A
  // chance of 100 also passes whatever comes up, but still takes its draw.
  if (chance < 1) return true;
  return chance >= GetBattle().NextInt(0, 100);
}

void SkillActions::ScheduleDamage(int tick, DamageType type, ecs::Entity attacker, ecs::Entity target, int dmg,
                                  int skill) {
  // The item exists in the world only once the command buffer is played back, so the target keeps
  // its hit points for now. Called on tick 41, it is due on 42.
  Commands().Add(Commands().CreateEntity(),
                 DamageComponent{type, attacker, target, dmg, skill, rule_math::Add(tick, 1)});
}

bool SkillActions::ProcessSkillAction_Damage(int tick, const ParameterComponent& attacker,
                                             const ParameterComponent& target, int skill,
                                             const SkillActionData& actionData) {
  // This reads the copy, so a target that already has deadly damage waiting for the next tick
  // still counts as alive here.
  if (target.hp < 1) return false;
  const int dmg = DamageRules(System()).CalcDamage(attacker, target, actionData.damage.value);
  ScheduleDamage(tick, DamageType::Melee, attacker.owner, target.owner, dmg, skill);
  return true;
}

bool SkillActions::ProcessSkillAction_RandomDamage(int tick, const ParameterComponent& attacker,
                                                   const ParameterComponent& target, int skill,
                                                   const SkillActionData& actionData) {
  if (target.hp < 1) return false;
  const SkillActionData::RandomDamageData& random = actionData.randomDamage;
  // Units that are neither nexus nor hero take the plain rate of 1. Only the hero case draws, so
  // the target's type decides whether the random sequence moves on.
  float rate = 1.0f;
  if (target.unitType == UnitType::Nexus) {
    rate = random.nexus;
  } else if (target.unitType == UnitType::Hero) {
    rate = GetBattle().NextFloat(random.minDamage, random.maxDamage);
  }
  const int dmg = DamageRules(System()).CalcDamage(attacker, target, rate);
  ScheduleDamage(tick, DamageType::Melee, attacker.owner, target.owner, dmg, skill);
  return true;
}

bool SkillActions::ProcessSkillAction_Heal(int tick, const ParameterComponent& attacker,
                                           const ParameterComponent& target, const SkillActionData& action) {
  if (target.hp < 1) return false;
  // The flat amount and the percent travel unresolved; nothing is worked out from the target's hit
  // points here.
  Commands().Add(Commands().CreateEntity(), HealComponent{attacker.owner, target.owner, action.heal.amount,
                                                          action.heal.percent, rule_math::Add(tick, 1)});
  return true;
}

bool SkillActions::ProcessSkillAction_Shove(const ParameterComponent& attacker, const ParameterComponent& target,
                                            const SkillActionData& action) {
  // The fraction is dropped towards zero: 2.9 becomes 2 and -2.9 becomes -2.
  return SkillShove(System()).DoShove(attacker, target, action.target, rule_math::Truncate(action.value));
}

bool SkillActions::ProcessSkillAction_InstantKill(int tick, const ParameterComponent& attackerParameter,
                                                  const ParameterComponent& targetParameter, int skill,
                                                  const SkillActionData& action) {
  if (targetParameter.unitType == UnitType::Nexus) return false;
  // Played back after the tick: the target's record returns to this copy, whatever changed it since.
  Commands().Set(targetParameter.owner, targetParameter);
  Commands().Add(targetParameter.owner, InstantKillTag{});
  // The amount skips CalcDamage and equals the copy's hit points, say 850 for a target at 850. The
  // record set above returns to the same copy, so the two agree when the item falls due.
  ScheduleDamage(tick, DamageType::Ranged, attackerParameter.owner, targetParameter.owner, targetParameter.hp, skill);

  const int shield = action.instantKill.shield;
  // The shield is only ever raised, and the event comes only with a raise: with 200 on offer, a
  // caster at 50 goes to 200 and one at 300 keeps its own. Unlike the kill, this is written at
  // once.
  if (shield >= 1 && attackerParameter.shield < shield) {
    ParameterComponent caster = attackerParameter;
    caster.shield = shield;
    World().Set(caster.owner, caster);
    Events().shieldAdded.Raise(EntityEventData{caster.owner});
  }
  return true;
}

void SkillActions::ProcessSkillAction_GetShield(const ParameterComponent& targetParameter,
                                                const SkillActionData& action) {
  ParameterComponent target = targetParameter;
  target.shield = rule_math::Truncate(action.value);
  World().Set(target.owner, target);
  // Raised on each replacement, even one that lowers the shield or sets it to 0.
  Events().shieldAdded.Raise(EntityEventData{target.owner});
}

void SkillActions::ProcessSkillAction_StatusEffect(int tick, const ParameterComponent& invokerParameter,
                                                   const ParameterComponent& targetParameter,
                                                   const SkillActionData& action) {
  for (const StatusEffectData& effect : action.statusEffects) {
    // This draw comes on top of the action's own chance: 50 on the action and 50 on the effect let
    // it through about one time in four. A failed effect does not stop those after it.
    if (!PassesChance(effect.chance)) continue;
    StatusEffects(System()).AddStatusEffect(tick, invokerParameter, targetParameter, effect, true);
  }
}

bool SkillActions::ProcessSkillAction_Summon(int tick, const ParameterComponent& targetParameter,
                                             const SkillActionData& action) {
  // Stops chains of summons: without it, a summoned unit that has the same skill could summon in
  // turn.
  if (targetParameter.summoned) return false;
  const SkillActionData::SummonData& summon = action.summon;
  const int cardType = summon.GetType(GetBattle().NextInt(0, 100));
  // Weights short of 100 leave some draws without a type; the draw is taken all the same.
  if (cardType == 0) return false;

  SpawnerComponent spawner;
  spawner.master = targetParameter.owner;
  spawner.tick = rule_math::Add(tick, 1);
  spawner.playerNo = targetParameter.playerNo;
  spawner.id = targetParameter.id;
  spawner.cardType = cardType;
  spawner.level = targetParameter.level;
  spawner.count = summon.count;
  spawner.number = rule_math::Add(targetParameter.number, 1);
  spawner.summoned = true;
  spawner.atkRatio = summon.atkRatio;
  spawner.hpRatio = summon.hpRatio;
  spawner.scaleRatio = summon.scaleRatio;
  spawner.useSkill = summon.useSkill;
  // The flag and the position go together: without spawnAtCurrent the flag is false and the
  // position is left at zero.
  spawner.useCustomPos = summon.spawnAtCurrent;
  spawner.customPos = summon.spawnAtCurrent ? targetParameter.position : Int3::zero;
  Commands().Add(Commands().CreateEntity(), spawner);
  return true;
}

bool SkillActions::ProcessSkillAction_Move(const ParameterComponent& attacker, int skill,
                                           const SkillActionData& action) {
  ecs::World& world = World();
  if (!world.HasBuffer<SkillMoveBufferData>(attacker.owner)) return false;
  ecs::DynamicBuffer<SkillMoveBufferData> moves = world.GetBuffer<SkillMoveBufferData>(attacker.owner);
  // The buffer holds one dash at most. A second is refused, not queued, until SkillMovement
  // removes the first.
  if (!moves.IsEmpty()) return false;
  const SkillActionData::MoveData& move = action.move;
  // No time would mean no end to the speed: such a dash goes nowhere.
  if (!(move.time > 0.0f)) return false;

  // Forgets whom the previous dash hit, so that this one can hit them again. It comes after the
  // checks, since a refused dash must not wipe the list of the one under way.
  if (world.HasBuffer<SkillMoveDamageTargetData>(attacker.owner)) {
    world.GetBuffer<SkillMoveDamageTargetData>(attacker.owner).Clear();
  }
  const SkillData& skillData = SkillSelection::FindSkillData(Balance(), attacker.type, skill);
  SkillMoveBufferData dash;
  // World units per second: a distance worth 6 world units in 0.5 s gives a speed of 12.
  dash.speed = BattleUtils::ToWorld(move.dist) / move.time;
  dash.elapsed = 0;
  dash.keepTick = Context().TimeToTick(move.time);
  // The sort order and filter are settled now and kept in the dash, because its later ticks work
  // from the buffer alone and do not look the skill up again.
  dash.targetSort = skillData.targetSort;
  dash.targetingFilter = FilterOf(skillData, attacker);
  dash.param = move;
  moves.Add(dash);
  return true;
}

bool SkillActions::ProcessSkillAction_SelfDestruct(int tick, const ParameterComponent& attacker, int skill,
                                                   const SkillActionData& action) {
  // This one copy, with its hit points at 0, is written to the world and then also drives the
  // target search, the damage and the pushes below.
  ParameterComponent caster = attacker;
  caster.hp = 0;
  World().Set(caster.owner, caster);
  // Dead like any fallen unit, so that it leaves the living and its body is taken away.
  if (caster.unitType != UnitType::Nexus) World().Add(caster.owner, DeadTag{});

  const SkillData& skillData = SkillSelection::FindSkillData(Balance(), caster.type, skill);
  const SkillActionData::SelfDestructData& blast = action.selfDestruct;
  const std::vector<ParameterComponent> targets = Targeting(System()).BuildTargets(
      caster, TargetType::Enemy, skillData.targetSort, FilterOf(skillData, caster), false, caster.position,
      SkillUsage::Active, blast.range, SkillCondition::None, 0.0f, false);
  DamageRules damageRules(System());
  SkillShove shove(System());
  for (const ParameterComponent& unit : targets) {
    // One draw for each target in list order, so clients stay in step only if they build the same
    // list in the same order.
    const float rate = GetBattle().NextFloat(blast.minDamage, blast.maxDamage);
    ScheduleDamage(tick, DamageType::Ranged, caster.owner, unit.owner, damageRules.CalcDamage(caster, unit, rate), 0);
    // The push acts now, while the damage waits for the next tick: a unit is moved before it is
    // hurt.
    shove.DoShove(caster, unit, SkillActionTargetType::Target, blast.shoveDist);
  }
  // Raised once, after the blast, even when no enemy was in range.
  Events().selfDestructed.Raise(EntityEventData{caster.owner});
  return true;
}
