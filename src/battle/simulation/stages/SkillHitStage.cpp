/*
 * Carries out queued skill hits. Update takes the hits that have come due, and ProcessHit resolves
 * each from the caster's current record: it looks up the skill, builds a target list, then goes
 * through the targets, running actions, drawing a projectile and laying areas. The projectile and
 * area work is passed on to their own stages. The projectile draw uses the battle's generator,
 * once per target served when the skill has projectiles, so the visiting order affects the
 * outcome.
 */
#include "battle/simulation/stages/SkillHitStage.h"

#include <stdexcept>
#include <string>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/rules/RuleMath.h"
#include "battle/simulation/rules/SkillActions.h"
#include "battle/simulation/rules/SkillSelection.h"
#include "battle/simulation/rules/Targeting.h"
#include "foundation/balance/SkillData.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/World.h"

void SkillHitStage::Update(int tick) {
  ecs::World& world = World();
  for (ecs::Entity entity : System().SkillHitGroup().Entities()) {
    const SkillHitComponent hit = world.Get<SkillHitComponent>(entity);
    if (hit.tick > tick) continue;
    // Queued first: the hit goes whatever follows, a failure included.
    Commands().DestroyEntity(entity);
    ProcessHit(tick, hit);
  }
}

// Entries are tried in order, so a chance of 0 catches whatever the ones before it left. With
// chances 20 and 30, draws 0 to 20 give index 0, 21 to 50 give index 1, and 51 to 99 give -1, so
// nothing is fired.
int SkillHitStage::PickProjectile(const std::vector<ProjectileData>& projectiles, int r) {
  int sum = 0;
  for (int i = 0; i < static_cast<int>(projectiles.size()); ++i) {
    const int chance = projectiles[i].chance;
    if (chance == 0) return i;
    sum = rule_math::Add(sum, chance);
    if (sum >= r) return i;
  }
  return -1;
}

void SkillHitStage::ProcessHit(int tick, const SkillHitComponent& hit) {
  ecs::World& world = World();
  if (!world.Exists(hit.attacker) || !world.Has<ParameterComponent>(hit.attacker)) return;
  // This copy of the caster serves the whole hit.
  const ParameterComponent attacker = world.Get<ParameterComponent>(hit.attacker);
  const SkillData& skillData = SkillSelection::FindSkillData(Balance(), attacker.type, hit.skill);
  if (skillData.actions.IsAbsent()) {
    throw std::runtime_error("cannot find skill. type:" + std::to_string(attacker.type) +
                             " skill:" + std::to_string(hit.skill));
  }
  // Tested only after the lookup, since the skill's usage decides whether a dead caster may still
  // act.
  if (attacker.hp <= 0 && skillData.usage != SkillUsage::OnDied) return;

  Events().skillHitProcessed.Raise(HitEventData{hit.attacker, ecs::Entity::Null, hit.skill});
  _targets = Targeting(System()).BuildTargets(attacker, attacker.position, skillData, false);
  // The full list size, not the number finally served: with 5 found and a skill limit of 3, the
  // actions are told 5 and the loop ends after three.
  const int targetCount = static_cast<int>(_targets.size());
  const std::vector<ProjectileData>& projectiles = skillData.projectiles.Items();
  SkillActions actions(System());

  int processed = 0;
  for (const ParameterComponent& target : _targets) {
    // An earlier target's actions may have removed this unit; it then does not count toward the
    // limit.
    if (!world.Exists(target.owner)) continue;
    ++processed;
    for (const SkillActionData& action : skillData.actions) {
      // Self actions run once per target, each time with the caster's copy taken at the start.
      const ParameterComponent& aimedAt = action.target == SkillActionTargetType::Self ? attacker : target;
      actions.ProcessSkillAction(tick, attacker, aimedAt, hit.skill, hit.hitNo, targetCount, action);
    }
    if (!projectiles.empty()) {
      const int index = PickProjectile(projectiles, GetBattle().NextInt(0, 100));
      if (index >= 0) CreateSkillProjectile(attacker, target, skillData, index, projectiles[index]);
    }
    // Every target lays the areas again, all at the caster.
    for (const AoeData& aoe : skillData.aoes) CreateAoe(tick, attacker, aoe, attacker.targetingFilter, attacker.position);
    if (skillData.usage == SkillUsage::Active) {
      Events().skillHited.Raise(HitEventData{hit.attacker, target.owner, hit.skill});
    }
    // A targetCount of 0 sets no limit.
    if (skillData.targetCount >= 1 && processed >= skillData.targetCount) break;
  }
  // Nothing left to aim at: a projectile still flies to where the target stood when the cast began.
  if (processed == 0 && !projectiles.empty()) CreateDummySkillProjectile(attacker, hit.primaryTargetPos, skillData);
}

void SkillHitStage::CreateSkillProjectile(const ParameterComponent& attacker, const ParameterComponent& target,
                                          const SkillData& skillData, int index, const ProjectileData& projectile) {
  System().Projectiles().CreateSkillProjectile(attacker, target, skillData, index, projectile);
}

void SkillHitStage::CreateDummySkillProjectile(const ParameterComponent& attacker, Int3 targetPos,
                                               const SkillData& skillData) {
  System().Projectiles().CreateDummySkillProjectile(attacker, targetPos, skillData);
}

void SkillHitStage::CreateAoe(int tick, const ParameterComponent& attacker, const AoeData& aoeData,
                              TargetingFilter targetingFilter, Int3 pos) {
  System().Aoes().CreateAoe(tick, attacker, aoeData, targetingFilter, pos);
}
