/*
 * Works out damage in two steps. CalcDamage turns attack, rate and status effects into an amount
 * without changing anything; ApplyDamage later takes that amount off the target's shield or, less
 * its defence, off its hit points, and sets off revival, reaction skills and death. The evade and
 * block checks stand apart and are meant to run before ApplyDamage. The chances and the revival
 * draw from the battle's one generator, so the order of calls affects the results.
 */
#include "battle/simulation/rules/DamageRules.h"

#include <algorithm>
#include <cstdint>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleBalance.h"
#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/BattleUtils.h"
#include "battle/simulation/components/ReviveComponent.h"
#include "battle/simulation/components/UnitTags.h"
#include "battle/simulation/rules/RuleMath.h"
#include "battle/simulation/rules/UnitEffects.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/World.h"

namespace {

// The sum of the increases less the decreases, capped from above first, then from below.
float Modifier(const ecs::World& world, ecs::Entity unit, StatusEffectType inc, StatusEffectType dec, float maxInc,
               float maxDec) {
  // An increase of 0.5 and a decrease of 0.2 give 0.3, which a maxInc of 0.25 cuts to 0.25. maxDec
  // is compared with the signed result, so it must be negative for a net decrease to count.
  const float modifier = UnitEffects::Value(world, unit, inc) - UnitEffects::Value(world, unit, dec);
  return std::max(std::min(modifier, maxInc), maxDec);
}

// v plus its share `rate`, rounded.
int PlusShare(int v, float rate) { return rule_math::Add(v, BattleUtils::Round(rate * static_cast<float>(v))); }

}  // namespace

int DamageRules::CalcDamage(const ParameterComponent& attacker, const ParameterComponent& target,
                            float dmgRate) const {
  const ecs::World& world = World();
  const CommonBalanceData& common = Balance().Common();
  const float atkMod = Modifier(world, attacker.owner, StatusEffectType::IncAttack, StatusEffectType::DecAttack,
                                common.maxIncAttack, common.maxDecAttack);
  const float defMod = Modifier(world, target.owner, StatusEffectType::IncDefense, StatusEffectType::DecDefense,
                                common.maxIncDefense, common.maxDecDefense);

  // Attack 100 with atkMod 0.2 gives 120, a dmgRate of 1.5 makes it 180, and a defMod of 0.1 takes
  // off 18, leaving 162.
  int atk = PlusShare(attacker.attack, atkMod);
  if (atk < 0) atk = 1;
  const int d = dmgRate > 0.0f ? BattleUtils::Round(static_cast<float>(atk) * dmgRate) : atk;
  int r = rule_math::Sub(d, BattleUtils::Round(defMod * static_cast<float>(d)));
  if (r < 0) r = 1;

  if (target.unitType == UnitType::Nexus) {
    const float bonus = UnitEffects::Value(world, attacker.owner, StatusEffectType::AddDamageToNexus);
    if (bonus > 0.0f) r = PlusShare(r, bonus);
  } else if (target.unitType == UnitType::Hero) {
    const float bonus = UnitEffects::Value(world, attacker.owner, StatusEffectType::AddDamageToHero);
    if (bonus > 0.0f) r = PlusShare(r, bonus);
    const float perHp = UnitEffects::Value(world, attacker.owner, StatusEffectType::AddDamagePerEnemyHP);
    if (perHp > 0.0f) {
      const int extra = BattleUtils::Round(perHp * static_cast<float>(target.maxHp));
      const float cap = UnitEffects::Value2(world, attacker.owner, StatusEffectType::AddDamagePerEnemyHP);
      // The cap bounds the whole sum, not just the extra, and is measured on the attack before
      // dmgRate. With r 162, an extra of 100, a cap of 2 and atk 120, the sum 262 is cut to 240.
      r = std::min(rule_math::Add(r, extra), BattleUtils::Round(cap * static_cast<float>(atk)));
    }
  }
  return r;
}

bool DamageRules::Draw(float chance) {
  // Strictly greater, so a chance of 30 passes on draws 0 to 29.
  return chance > static_cast<float>(GetBattle().NextInt(0, 100));
}

bool DamageRules::IsEvade(const DamageComponent& comp) {
  const float chance = UnitEffects::Value(World(), comp.target, StatusEffectType::IncEvade);
  return chance > 0.0f && Draw(chance);
}

bool DamageRules::IsBlocked(DamageType damageType, DamageType blockedType, StatusEffectType chanceType,
                            const ParameterComponent& targetParameter) {
  // Tested before the draw, so an item that cannot be blocked leaves the generator's sequence as
  // it was.
  if (targetParameter.unitType == UnitType::Nexus || damageType != blockedType) return false;
  const float chance = UnitEffects::Value(World(), targetParameter.owner, chanceType);
  return chance > 0.0f && Draw(chance);
}

bool DamageRules::IsBlockedMeleeAttack(DamageType damageType, const ParameterComponent& targetParameter) {
  return IsBlocked(damageType, DamageType::Melee, StatusEffectType::IncBlockMeleeAtk, targetParameter);
}

bool DamageRules::IsBlockedRangeAttack(DamageType damageType, const ParameterComponent& targetParameter) {
  return IsBlocked(damageType, DamageType::Ranged, StatusEffectType::IncBlockRangeAtk, targetParameter);
}

int DamageRules::ApplyDamage(int tick, const DamageComponent& comp, ParameterComponent& targetParameter,
                             const ParameterComponent& attackerParameter) {
  ecs::World& world = World();
  // Any shield left absorbs the whole item: a shield of 10 hit for 25 drops to 0 and the other 15
  // are lost. Defence and reaction skills are skipped too.
  if (targetParameter.shield >= 1) {
    targetParameter.shield = std::max(0, rule_math::Sub(targetParameter.shield, comp.dmg));
    world.Set(targetParameter.owner, targetParameter);
    return comp.dmg;
  }
  // Already dead from an earlier item: leaving here keeps the death and kill skills from running
  // twice.
  if (targetParameter.hp < 1) return comp.dmg;

  // Defence is a percentage: 30 against 200 damage takes off 60 and leaves 140, and 100 or more
  // leaves 0. The product is formed in 64 bits because it can exceed an int.
  const std::int64_t product = std::int64_t{targetParameter.defense} * comp.dmg;
  const int reduction = BattleUtils::Round(static_cast<float>(product) / 100.0f);
  const int taken = std::max(0, rule_math::Sub(comp.dmg, reduction));
  targetParameter.hp = std::max(0, rule_math::Sub(targetParameter.hp, taken));
  // Must come before the death test below: a unit revived to 1 hit point or more counts as
  // damaged, not died, so it gets no DeadTag and the attacker no kill.
  ProcessRevive(targetParameter);
  world.Set(targetParameter.owner, targetParameter);

  SkillCasting& skills = System().Skills();
  const bool died = targetParameter.hp < 1;
  skills.UseSkill(tick, targetParameter, died ? SkillUsage::OnDied : SkillUsage::OnDamage);
  if (died) {
    skills.UseSkill(tick, attackerParameter, SkillUsage::OnKill);
    // At once, so the later stages of this tick already leave the dead out.
    if (targetParameter.unitType != UnitType::Nexus) world.Add(targetParameter.owner, DeadTag{});
  }
  return taken;
}

// Changes the hit points only in the record passed in; the caller has to store it, as ApplyDamage
// does.
void DamageRules::ProcessRevive(ParameterComponent& targetParameter) {
  ecs::World& world = World();
  if (targetParameter.hp >= 1 || !world.Has<ReviveComponent>(targetParameter.owner)) return;
  const ReviveComponent revive = world.Get<ReviveComponent>(targetParameter.owner);
  targetParameter.hp = GetBattle().NextInt(revive.minHp, revive.maxHp);
  // Taking the component away is what limits the revival to one.
  world.Remove<ReviveComponent>(targetParameter.owner);
  Events().revived.Raise(EntityEventData{targetParameter.owner});
}
