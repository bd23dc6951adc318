/*
 * Moves projectiles along their lines, decides whom they strike and turns strikes into damage,
 * healing and status effects. The creators gather a shooter's record, its timing entry and the
 * skill's numbers into parameters for Projectile::Initialize; Update later advances what the
 * projectile group holds. A hit pass runs in flight for penetrating projectiles and, for the
 * damage and heal types, on arrival. The hit list stored with the projectile entity keeps a unit
 * from being struck twice across passes. Damage and healing leave as new entities due on the
 * following tick rather than changing hit points in place.
 */
#include "battle/simulation/stages/ProjectileStage.h"

#include <cmath>
#include <limits>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleBalance.h"
#include "battle/simulation/BattleData.h"
#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/BattleWorld.h"
#include "battle/simulation/ProjectileEventData.h"
#include "battle/simulation/components/DamageComponent.h"
#include "battle/simulation/components/DestroyComponent.h"
#include "battle/simulation/components/HealComponent.h"
#include "battle/simulation/components/HitTargetData.h"
#include "battle/simulation/rules/DamageRules.h"
#include "battle/simulation/rules/DefaultAttack.h"
#include "battle/simulation/rules/Projectile.h"
#include "battle/simulation/rules/ProjectileViews.h"
#include "battle/simulation/rules/RuleMath.h"
#include "battle/simulation/rules/StatusEffects.h"
#include "battle/simulation/rules/Targeting.h"
#include "foundation/balance/SkillData.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/World.h"

namespace {

bool HasUnit(const ecs::World& world, ecs::Entity entity) {
  return world.Exists(entity) && world.Has<ParameterComponent>(entity);
}

bool Contains(const ecs::DynamicBuffer<HitTargetData>& hits, ecs::Entity entity) {
  for (const HitTargetData& hit : hits) {
    if (hit.entity == entity) return true;
  }
  return false;
}

}  // namespace

// Starts with the headless views, so Views() has an object to dereference before any are set.
ProjectileStage::ProjectileStage(BattleSystem& system) : BattleStage(system), _views(ProjectileViews::Headless()) {}

ProjectileStage::~ProjectileStage() = default;

// Null brings back the headless views. A reference taken from Views() earlier may not outlive this
// call.
void ProjectileStage::SetViews(std::shared_ptr<ProjectileViews> views) {
  _views = views ? std::move(views) : ProjectileViews::Headless();
}

// Data set by hand wins over the battle world's. Otherwise the world group is searched anew on
// each call and the first battle world found answers. The pointer is borrowed, so use it at once
// rather than keep it.
const BattleData* ProjectileStage::Data() const {
  if (_data) return _data.get();
  const ecs::World& world = World();
  for (ecs::Entity entity : System().WorldGroup().Entities()) {
    if (const std::shared_ptr<BattleWorld> battleWorld = world.FindManaged<BattleWorld>(entity)) {
      return &battleWorld->Data();
    }
  }
  return nullptr;
}

// Every nexus shares one table key, whatever its type; other units go from their type to a balance
// card and from its key to the entry.
const UnitTiming* ProjectileStage::FindTiming(const ParameterComponent& unit) const {
  const BattleData* data = Data();
  if (!data) return nullptr;
  if (unit.unitType == UnitType::Nexus) return data->units.Find(UnitTimingTable::NexusKey);
  const CardData* card = Balance().FindCard(unit.type);
  return card ? data->units.Find(card->key) : nullptr;
}

void ProjectileStage::Update(int tick) {
  ecs::World& world = World();
  for (ecs::Entity entity : System().ProjectileGroup().Entities()) {
    if (!world.Exists(entity)) continue;
    ProjectileComponent projectile = world.Get<ProjectileComponent>(entity);
    // A projectile aimed at one unit follows it for as long as it exists; its flight keeps the
    // length it was given, so it arrives on time over a longer or shorter way.
    if (projectile.range <= 0 && !projectile.penetration && HasUnit(world, projectile.target)) {
      // Once the target's record is gone this stops, and endPos stays at the last place the target
      // was seen.
      projectile.endPos = world.Get<ParameterComponent>(projectile.target).position;
    }
    // Position is computed afresh from start, end and elapsed time, so a moved endPos needs no
    // other correction. A duration of 3 flies on two updates and arrives on the third; a duration
    // of 0 or 1 arrives on the first.
    projectile.elapsed = rule_math::Add(projectile.elapsed, 1);
    projectile.position =
        Projectile::SimulatedPosition(projectile.startPos, projectile.endPos, projectile.elapsed, projectile.duration);
    if (projectile.elapsed >= projectile.duration) {
      Commands().Add(entity, DestroyComponent{0});
      projectile.position = projectile.endPos;
      // Written back before the arrival is handled, so event handlers and rules that read the
      // world find the projectile at endPos.
      world.Set(entity, projectile);
      ProcessProjectileExplode(tick, projectile);
    } else {
      world.Set(entity, projectile);
      if (projectile.penetration) ProcessProjectileHit(tick, projectile);
    }
  }
}

// The isDefaultAttack flag makes the hit ask DefaultAttack for its damage rate.
void ProjectileStage::ProcessRangeAttack(const ParameterComponent& attackerParameter,
                                         const ParameterComponent& primaryTargetParameter) {
  const UnitTiming* timing = FindTiming(attackerParameter);
  if (!timing || !timing->projectile.present) return;
  Projectile::InitParams params;
  params.type = ProjectileType::Damage;
  params.shooter = attackerParameter;
  params.target = primaryTargetParameter;
  params.range = attackerParameter.attackRange;
  params.maxHitCount = attackerParameter.attackHitCount;
  params.speed = timing->projectile.speed;
  params.height = timing->projectile.height;
  params.isDefaultAttack = true;
  params.targetingFilter = attackerParameter.targetingFilter;
  Projectile::Initialize(System(), params);
}

void ProjectileStage::CreateSkillProjectile(const ParameterComponent& attackerParameter,
                                            const ParameterComponent& targetParameter, const SkillData& skillData,
                                            int projectileIndex, const ProjectileData& projectileData) {
  const UnitTiming* timing = FindTiming(attackerParameter);
  if (!timing) return;
  // Art is looked up by skill id and supplies only speed and height; reach, limits and effects
  // come from the balance data.
  const UnitTiming::Projectile& art = timing->GetProjectile(skillData.id);
  if (!art.present) return;
  Projectile::InitParams params;
  params.type = projectileData.type;
  params.shooter = attackerParameter;
  params.target = targetParameter;
  // A decorative bolt at a real target shows where that target stands.
  if (projectileData.type == ProjectileType::Dummy) params.dummyTargetPos = targetParameter.position;
  params.index = projectileIndex;
  params.skill = skillData.id;
  params.range = projectileData.hitRange;
  params.maxHitCount = projectileData.maxHitCount;
  params.penetration = projectileData.penetration;
  params.penetrationDist = skillData.dist;
  params.speed = art.speed;
  params.height = art.height;
  params.statusEffects = projectileData.statusEffects.Items();
  params.damageData = projectileData.damageData;
  params.healData = projectileData.healData;
  params.aoeData = projectileData.aoeData;
  // A skill without its own filter inherits the attacker's.
  params.targetingFilter =
      skillData.targetingFilter == TargetingFilter::None ? attackerParameter.targetingFilter : skillData.targetingFilter;
  Projectile::Initialize(System(), params);
}

void ProjectileStage::CreateDummySkillProjectile(const ParameterComponent& attackerParameter, Int3 targetPos,
                                                 const SkillData& skillData) {
  const UnitTiming* timing = FindTiming(attackerParameter);
  if (!timing) return;
  const UnitTiming::Projectile& art = timing->GetProjectile(skillData.id);
  if (!art.present) return;
  Projectile::InitParams params;
  params.type = ProjectileType::Dummy;
  params.shooter = attackerParameter;
  params.dummyTargetPos = targetPos;
  params.skill = skillData.id;
  params.speed = art.speed;
  params.height = art.height;
  Projectile::Initialize(System(), params);
}

int ProjectileStage::ProcessProjectileHit(int tick, const ProjectileComponent& projectile) {
  ecs::World& world = World();
  if (!HasUnit(world, projectile.attacker)) return 0;
  const ParameterComponent attacker = world.Get<ParameterComponent>(projectile.attacker);
  int hits = world.GetBuffer<HitTargetData>(projectile.entity).Length();
  // The stored list spans the whole flight, so the count resumes from earlier passes. A limit
  // below 1 means no limit. With a limit of 3 and three units listed the pass returns 0, not 3,
  // and an arrival reads 0 as a miss.
  const bool limited = projectile.maxHitCount >= 1;
  if (limited && hits >= projectile.maxHitCount) return 0;
  if (projectile.type == ProjectileType::Aoe || projectile.type == ProjectileType::Dummy) return hits;

  if (projectile.range >= 1) {
    const TargetType side = projectile.type == ProjectileType::Heal ? TargetType::Friend : TargetType::Enemy;
    // The search is given the projectile's position, not the shooter's, and the order of the list
    // decides who is struck when the limit cuts it short.
    _targets = Targeting(System()).BuildTargets(attacker, side, TargetSort::Default, projectile.targetingFilter, false,
                                                projectile.position, SkillUsage::Active, projectile.range,
                                                SkillCondition::None, 0.0f, false);
    for (const ParameterComponent& unit : _targets) {
      if (limited && hits >= projectile.maxHitCount) break;
      if (ProcessProjectileHit(tick, projectile, attacker, unit)) ++hits;
    }
    return hits;
  }
  // Without a range only the chosen target can be struck, and its distance is not tested here.
  if (!HasUnit(world, projectile.target)) return hits;
  if (ProcessProjectileHit(tick, projectile, attacker, world.Get<ParameterComponent>(projectile.target))) ++hits;
  return hits;
}

bool ProjectileStage::ProcessProjectileHit(int tick, const ProjectileComponent& projectile,
                                           const ParameterComponent& attackerParameter,
                                           const ParameterComponent& targetParameter) {
  ecs::World& world = World();
  // The damage is carried out on a later tick, so a unit given a fatal hit now still passes this
  // test for other projectiles this tick.
  if (targetParameter.hp < 1) return false;
  if (Contains(world.GetBuffer<HitTargetData>(projectile.entity), targetParameter.owner)) return false;

  ecs::CommandBuffer& commands = Commands();
  const int due = rule_math::Add(tick, 1);
  if (projectile.type == ProjectileType::Heal) {
    commands.Add(commands.CreateEntity(), HealComponent{projectile.attacker, targetParameter.owner,
                                                        rule_math::Truncate(projectile.healData.amount), 0.0f, due});
  } else if (projectile.type == ProjectileType::Damage) {
    // Later rules override earlier ones: the default attack rate, then a random rate when max is
    // not zero, then the nexus rate. With min 0.8, max 1.2 and nexus 0.5 a nexus takes 0.5, yet
    // the draw is still made, so the battle's random sequence advances alike for either kind of
    // target.
    float rate = 1.0f;
    if (projectile.isDefaultAttack) {
      rate = DefaultAttack(System()).GetDefaultAttackDmgRate(attackerParameter, targetParameter, false, 0.0f, 0.0f);
    }
    if (std::fabs(projectile.damageData.max) > std::numeric_limits<float>::denorm_min()) {
      rate = GetBattle().NextFloat(projectile.damageData.min, projectile.damageData.max);
    }
    if (projectile.damageData.nexus > 0.0f && targetParameter.unitType == UnitType::Nexus) {
      rate = projectile.damageData.nexus;
    }
    const int dmg = DamageRules(System()).CalcDamage(attackerParameter, targetParameter, rate);
    commands.Add(commands.CreateEntity(),
                 DamageComponent{DamageType::Ranged, projectile.attacker, targetParameter.owner, dmg, 0, due});
  }

  // Copied: adding an effect may grow the world's buffers under a live view of this one.
  const auto effects = world.GetBuffer<StatusEffectData>(projectile.entity);
  _effects.assign(effects.begin(), effects.end());
  StatusEffects statusEffects(System());
  for (const StatusEffectData& effect : _effects) {
    // A chance below 1 applies without a draw. A chance of 30 applies on draws up to 30 and is
    // skipped from 31.
    if (effect.chance >= 1 && effect.chance < GetBattle().NextInt(0, 100)) continue;
    statusEffects.AddStatusEffect(tick, attackerParameter, targetParameter, effect, true);
  }
  // Listed through a freshly fetched buffer, since the effects may have moved the earlier one.
  // This entry makes later passes skip the unit and counts toward maxHitCount.
  world.GetBuffer<HitTargetData>(projectile.entity).Add(HitTargetData{targetParameter.owner});
  return true;
}

void ProjectileStage::ProcessProjectileExplode(int tick, const ProjectileComponent& projectile) {
  ecs::World& world = World();
  // A shooter whose record is gone makes the arrival come to nothing: no hit, area or event,
  // though the projectile's removal is already queued.
  if (!HasUnit(world, projectile.attacker)) return;
  const ParameterComponent attacker = world.Get<ParameterComponent>(projectile.attacker);
  EventBus& events = Events();
  const ProjectileEventData missed{projectile.attacker, ecs::Entity::Null, projectile.position, 0, 0, 0,
                                   projectile.index};
  switch (projectile.type) {
    case ProjectileType::Damage:
    case ProjectileType::Heal: {
      const int hits = ProcessProjectileHit(tick, projectile);
      // A miss raises both events, missed first.
      if (hits == 0) events.projectileMissed.Raise(missed);
      events.projectileExploded.Raise(ProjectileEventData{projectile.attacker, ecs::Entity::Null, projectile.position,
                                                          projectile.skill, hits, 0, projectile.index});
      break;
    }
    case ProjectileType::Aoe:
      System().Aoes().CreateAoe(tick, attacker, projectile.aoeData, projectile.targetingFilter, projectile.position);
      break;
    case ProjectileType::Dummy:
      events.projectileMissed.Raise(missed);
      break;
  }
}
