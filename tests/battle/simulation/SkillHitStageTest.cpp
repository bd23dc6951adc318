/*
 * Drives the skill hit stage one tick at a time and checks when a scheduled hit is carried out,
 * whom it reaches and what its actions leave behind. A scene builds a small battle around one
 * skill, with a caster facing a row of enemies, and records the hit events raised on the bus. A
 * test schedules a hit entity, runs the stage for a tick of its choice, then plays back the queued
 * entity changes before it looks at damage items, buffers or spawners. The choice of a projectile
 * is checked apart from any battle, as a plain function of chances and a draw.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "SkillTestSupport.h"
#include "battle/simulation/stages/SkillHitStage.h"
#include "foundation/events/EventBus.h"

namespace {

using skill_test::DrawCounter;
using skill_test::SkillFixture;

// Shared by the skill that EnemySkill builds, the hits that Schedule makes by default and the
// filter in Damaged, so the three must keep using the same id.
constexpr int kSkill = 3;

SkillActionData DamageAction(float rate = 1.0f) {
  SkillActionData action;
  action.type = SkillAction::Damage;
  action.damage.value = rate;
  return action;
}

// The reach of 1000 covers the enemies of these scenes, which stand at 500 or nearer; a test about
// distance lowers it. A targetCount of 0 sets no limit.
SkillData EnemySkill(std::vector<SkillActionData> actions, int targetCount = 0,
                     SkillUsage usage = SkillUsage::Active) {
  SkillData skill;
  skill.id = kSkill;
  skill.usage = usage;
  skill.target = TargetType::Enemy;
  skill.dist = 1000;
  skill.asRange = true;
  skill.targetCount = targetCount;
  skill.actions = SharedList<SkillActionData>(std::move(actions));
  return skill;
}

// The handlers capture this, so the object has to stay where it was built: a copy or a move would
// leave them writing into the old one. The lists are declared ahead of the subscriptions so that
// they exist before a handler can run and are destroyed after the subscriptions.
struct Events {
  explicit Events(EventBus& bus)
      : processed(bus.skillHitProcessed.Subscribe([this](const HitEventData& d) { processedHits.push_back(d); })),
        hited(bus.skillHited.Subscribe([this](const HitEventData& d) { hitedTargets.push_back(d.target); })) {}

  std::vector<HitEventData> processedHits;
  std::vector<ecs::Entity> hitedTargets;
  EventSubscription processed;
  EventSubscription hited;
};

// A Red caster at x 0 with one skill, and Blue enemies at the given x.
struct HitScene {
  // Enemies are spawned in the order of enemyXs, so an index into that list also names the enemy
  // in Enemies().
  HitScene(const SkillData& skill, std::vector<int> enemyXs, std::vector<CardData> moreCards = {})
      : f(WithCaster(skill, std::move(moreCards))), events(f.events()) {
    caster = f.Spawn(f.Unit(TeamType::Red, 0));
    for (int x : enemyXs) enemies.push_back(f.Spawn(f.Unit(TeamType::Blue, x)));
  }

  // Static because it runs in the constructor's initializer list, before any member of the scene
  // exists.
  static std::vector<CardData> WithCaster(const SkillData& skill, std::vector<CardData> cards) {
    cards.insert(cards.begin(), SkillFixture::HeroCard({skill}));
    return cards;
  }

  // Makes the hit entity directly, with no cast before it. The position 777 is deliberately unlike
  // that of the caster or an enemy, so a search that started from it would give other targets in a
  // scene with a short reach.
  ecs::Entity Schedule(int tick, int hitNo = 0, int skill = kSkill) {
    return f.world().CreateEntity(SkillHitComponent{caster.owner, Int3(777, 0, 0), skill, tick, hitNo});
  }
  void Run(int tick) { f.system.SkillHits().Update(tick); }

  // The targets of the damage items that carry the skill, in the order they were made.
  std::vector<ecs::Entity> Damaged() {
    // Applies the queued changes first, so a test that asks whether the hit entity still exists
    // should do so after this call. Damage items are not used up here: three hits on one enemy
    // give three entries.
    f.Playback();
    std::vector<ecs::Entity> targets;
    for (const DamageComponent& item : f.All<DamageComponent>()) {
      if (item.skill == kSkill) targets.push_back(item.target);
    }
    return targets;
  }

  // Keeps the order of the indexes, so a comparison with Damaged() checks the order of the targets
  // as well as who they are.
  std::vector<ecs::Entity> Enemies(std::initializer_list<int> indexes) const {
    std::vector<ecs::Entity> out;
    for (int i : indexes) out.push_back(enemies[static_cast<std::size_t>(i)].owner);
    return out;
  }

  // Has to be declared before events, which subscribes to this fixture's bus while the scene is
  // being built.
  SkillFixture f;
  Events events;
  // A copy taken at the spawn; later changes do not show in it, so tests read the present state
  // with f.Get.
  ParameterComponent caster;
  std::vector<ParameterComponent> enemies;
};

struct DueCase {
  std::string name;
  int hitTick;
  int tick;
  bool carriedOut;
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the bytes
// of the struct.
void PrintTo(const DueCase& c, std::ostream* os) { *os << c.name; }

class SkillHitDue : public ::testing::TestWithParam<DueCase> {};

TEST_P(SkillHitDue, CarriesOutAHitOnceItsTickHasCome) {
  const DueCase& c = GetParam();
  HitScene scene(EnemySkill({DamageAction()}), {300});
  const ecs::Entity hit = scene.Schedule(c.hitTick);

  scene.Run(c.tick);

  EXPECT_EQ(scene.events.processedHits.size(), c.carriedOut ? 1u : 0u);
  EXPECT_EQ(scene.Damaged(), c.carriedOut ? scene.Enemies({0}) : std::vector<ecs::Entity>{});
  // A hit that is not yet due has to stay in the world for a later tick.
  EXPECT_EQ(scene.f.world().Exists(hit), !c.carriedOut);
}

// A hit set for tick 20 is carried out at 20 and also at 21, so a skipped tick does not lose it;
// one set for 21 waits at 20.
INSTANTIATE_TEST_SUITE_P(Cases, SkillHitDue,
                         ::testing::Values(DueCase{"OnItsTick", 20, 20, true}, DueCase{"SeenLate", 20, 21, true},
                                           DueCase{"NotYet", 21, 20, false}),
                         [](const auto& info) { return info.param.name; });

// A dead caster (hp 0, entity still there) and a gone one (entity destroyed) are separate cases,
// as the stage meets them differently.
struct CasterCase {
  std::string name;
  SkillUsage usage;
  int casterHp;
  bool casterGone;
  bool carriedOut;
};

void PrintTo(const CasterCase& c, std::ostream* os) { *os << c.name; }

class SkillHitCaster : public ::testing::TestWithParam<CasterCase> {};

TEST_P(SkillHitCaster, AGoneOrDeadCastersHitComesToNothingUnlessCastOnDeath) {
  const CasterCase& c = GetParam();
  HitScene scene(EnemySkill({DamageAction()}, 0, c.usage), {300});
  ParameterComponent caster = scene.f.Get(scene.caster);
  caster.hp = c.casterHp;
  scene.f.Set(caster);
  const ecs::Entity hit = scene.Schedule(5);
  // Destroyed after the hit was scheduled, so the hit outlives its caster.
  if (c.casterGone) scene.f.world().DestroyEntity(scene.caster.owner);

  scene.Run(5);

  EXPECT_EQ(scene.events.processedHits.size(), c.carriedOut ? 1u : 0u);
  EXPECT_EQ(scene.Damaged().size(), c.carriedOut ? 1u : 0u);
  // Holds for every case: a hit that comes to nothing is removed too, not kept for another try.
  EXPECT_FALSE(scene.f.world().Exists(hit));
  // Only active skills report their targets.
  EXPECT_EQ(scene.events.hitedTargets.size(), c.carriedOut && c.usage == SkillUsage::Active ? 1u : 0u);
}

// The last two cases both have a caster at hp 0 and differ only in usage, which alone decides
// whether the hit goes through.
INSTANTIATE_TEST_SUITE_P(Cases, SkillHitCaster,
                         ::testing::Values(CasterCase{"Alive", SkillUsage::Active, 100, false, true},
                                           CasterCase{"Triggered", SkillUsage::OnDamage, 100, false, true},
                                           CasterCase{"Gone", SkillUsage::Active, 100, true, false},
                                           CasterCase{"DiedBeforeTheHit", SkillUsage::Active, 0, false, false},
                                           CasterCase{"CastOnItsDeath", SkillUsage::OnDied, 0, false, true}),
                         [](const auto& info) { return info.param.name; });

TEST(SkillHit, ProcessedIsRaisedOncePerHitAndHitedOncePerTarget) {
  HitScene scene(EnemySkill({DamageAction()}), {100, 200});
  scene.Schedule(5);

  scene.Run(5);

  ASSERT_EQ(scene.events.processedHits.size(), 1u);
  EXPECT_EQ(scene.events.processedHits[0].attacker, scene.caster.owner);
  // The event stands for the whole hit, so it names no single target even though two were reached.
  EXPECT_TRUE(scene.events.processedHits[0].target.IsNull());
  EXPECT_EQ(scene.events.processedHits[0].skill, kSkill);
  EXPECT_EQ(scene.events.hitedTargets, scene.Enemies({0, 1}));
}

TEST(SkillHit, TargetCountLimitsTheTargetsOfOneHit) {
  for (int targetCount : {2, 0}) {
    HitScene scene(EnemySkill({DamageAction()}, targetCount), {100, 200, 300, 400, 500});
    scene.Schedule(5);
    scene.Run(5);
    // The enemies are spawned in order of distance, so the two expected here are both the nearest
    // and the first made.
    EXPECT_EQ(scene.Damaged(), targetCount == 2 ? scene.Enemies({0, 1}) : scene.Enemies({0, 1, 2, 3, 4}));
  }
}

// Targets are found from where the caster stands when the hit comes, not where its target stood.
TEST(SkillHit, MeasuresFromTheCastersPositionNow) {
  SkillData skill = EnemySkill({DamageAction()});
  // From x 0 the enemy at 300 is out of reach; from 250 it is 50 away. From the hit's own
  // position, 777, it would be 477 away and missed.
  skill.dist = 100;
  HitScene scene(skill, {300});
  ParameterComponent caster = scene.f.Get(scene.caster);
  caster.position.x = 250;
  scene.f.Set(caster);
  scene.Schedule(5);

  scene.Run(5);

  EXPECT_EQ(scene.Damaged(), scene.Enemies({0}));
}

TEST(SkillHit, ActionsAimedAtSelfActOnTheCasterForEveryTarget) {
  SkillActionData shield;
  shield.type = SkillAction::GetShield;
  shield.target = SkillActionTargetType::Self;
  shield.value = 50.0f;
  HitScene scene(EnemySkill({shield, DamageAction()}), {100, 200});
  int shieldEvents = 0;
  EventSubscription listen = scene.f.events().shieldAdded.Subscribe([&](const EntityEventData& d) {
    EXPECT_EQ(d.entity, scene.caster.owner);
    ++shieldEvents;
  });
  scene.Schedule(5);

  scene.Run(5);

  // The action runs once for each of the two targets, yet the shield ends at 50 and not 100: a
  // second grant does not add to the first.
  EXPECT_EQ(scene.f.Get(scene.caster).shield, 50);
  EXPECT_EQ(shieldEvents, 2);
  EXPECT_EQ(scene.Damaged(), scene.Enemies({0, 1}));
}

TEST(SkillHit, OnlyDamageRepeatsOnTheLaterHitsOfACast) {
  SkillActionData stun;
  stun.type = SkillAction::StatusEffect;
  StatusEffectData effect;
  effect.type = StatusEffectType::Stun;
  effect.keepTime = 1.0f;
  stun.statusEffects = SharedList<StatusEffectData>({effect});
  HitScene scene(EnemySkill({DamageAction(), stun}), {100});
  // Hits 0, 1 and 2 fall on ticks 5, 6 and 7, so each run below carries out exactly one.
  for (int hitNo = 0; hitNo < 3; ++hitNo) scene.Schedule(5 + hitNo, hitNo);

  for (int tick = 5; tick < 8; ++tick) {
    scene.Run(tick);
    scene.f.Playback();
  }

  EXPECT_EQ(scene.Damaged().size(), 3u);
  // Three damage items but a single stun: the status effect came with hit number 0 only.
  EXPECT_EQ(scene.f.world().GetBuffer<StatusEffectData>(scene.enemies[0].owner).Length(), 1);
}

// A self-destruction builds a target list of its own in the middle of the walk; the walk goes on
// over the targets the hit found.
TEST(SkillHit, WalksItsOwnTargetsWhileAnActionBuildsAnotherList) {
  SkillActionData blast;
  blast.type = SkillAction::SelfDestruct;
  blast.target = SkillActionTargetType::Self;
  // Reaches only the enemy at 100, so the blast's list differs from the three targets of the hit,
  // and a walk that slipped onto it would miss 200 and 300.
  blast.selfDestruct.range = 150;
  blast.selfDestruct.minDamage = 1.0f;
  blast.selfDestruct.maxDamage = 1.0f;
  HitScene scene(EnemySkill({blast, DamageAction()}), {100, 200, 300});
  scene.Schedule(5);

  scene.Run(5);

  EXPECT_EQ(scene.Damaged(), scene.Enemies({0, 1, 2}));
  EXPECT_EQ(scene.f.Get(scene.caster).hp, 0);
}

TEST(SkillHit, ASkillTheHeroLacksFailsAndTheHitIsGone) {
  // The hero has skill 3 alone, while the hit below asks for skill 9.
  HitScene scene(EnemySkill({DamageAction()}), {100});
  const ecs::Entity hit = scene.Schedule(5, 0, 9);

  try {
    scene.Run(5);
    FAIL() << "no failure";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "cannot find skill. type:100 skill:9");
  }
  // The exception does not keep the hit alive: its removal still takes effect at playback, so the
  // next tick does not meet the same failure again.
  scene.f.Playback();
  EXPECT_FALSE(scene.f.world().Exists(hit));
}

// ---- projectiles ----

struct PickCase {
  std::string name;
  std::vector<int> chances;
  int draw;
  int picked;
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class ProjectilePick : public ::testing::TestWithParam<PickCase> {};

TEST_P(ProjectilePick, FiresTheFirstProjectileWhoseRunningChanceReachesTheDraw) {
  const PickCase& c = GetParam();
  std::vector<ProjectileData> projectiles;
  for (int chance : c.chances) {
    ProjectileData projectile;
    projectile.chance = chance;
    projectiles.push_back(projectile);
  }
  EXPECT_EQ(SkillHitStage::PickProjectile(projectiles, c.draw), c.picked);
}

// Chances add up along the list: with 30 and 70 the sums are 30 and 100, so a draw of 30 takes the
// first and 31 the second. With 30 and 30 the sum stops at 60 and a draw of 80 takes none. A
// chance of 0 is no weight but a sure pick, even at 99.
INSTANTIATE_TEST_SUITE_P(Cases, ProjectilePick,
                         ::testing::Values(PickCase{"FirstAtNoDraw", {30, 70}, 0, 0},
                                           PickCase{"FirstUpToItsChance", {30, 70}, 30, 0},
                                           PickCase{"SecondPastIt", {30, 70}, 31, 1},
                                           PickCase{"SecondAtTheTop", {30, 70}, 99, 1},
                                           PickCase{"NoneWhenTheChancesFallShort", {30, 30}, 80, -1},
                                           PickCase{"AnUnweightedOneAlwaysFires", {0, 50}, 99, 0},
                                           PickCase{"NoProjectiles", {}, 10, -1}),
                         [](const auto& info) { return info.param.name; });

// Weights that never reach a draw fire nothing, yet every target still takes its draw, after those
// of its actions.
TEST(SkillHit, DrawsOnceForAProjectilePerTargetAfterItsActions) {
  SkillActionData chancy = DamageAction();
  chancy.chance = 100;
  SkillData skill = EnemySkill({chancy});
  ProjectileData unreachable;
  // The running sums are -1 and -2, below even a draw of 0.
  unreachable.chance = -1;
  skill.projectiles = SharedList<ProjectileData>({unreachable, unreachable});
  HitScene scene(skill, {100, 200, 300});
  scene.Schedule(5);
  // Made after the scene is set up, just before the run whose draws are to be counted.
  const DrawCounter draws(scene.f.battle());

  scene.Run(5);

  // Three targets, each with one draw for the action's chance and one for the projectiles, however
  // many there are. Leaving out the draw when nothing can fire would shift the later random
  // results of the battle.
  EXPECT_EQ(draws.Count(), 6);
  EXPECT_EQ(scene.Damaged(), scene.Enemies({0, 1, 2}));
}

// A full stack of reshaping transforms the target as the hit found it: what an earlier action of
// the same hit did to it meanwhile does not move the new form.
struct TransformCase {
  std::string name;
  bool shovedFirst;
};

void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }

class SkillHitTransform : public ::testing::TestWithParam<TransformCase> {};

TEST_P(SkillHitTransform, SpawnsTheNewFormWhereTheHitFoundTheTarget) {
  constexpr int kForm = 301;
  StatusEffectData growth;
  growth.type = StatusEffectType::ReshapeAbility;
  // One effect already fills the stack, so the one added to the buffer below makes the hit's own
  // effect trigger the transformation.
  growth.maxStackCount = 1;
  growth.reshapeAbility = {0.1f, 200, 20, 0.5f, kForm};
  SkillActionData reshape;
  reshape.type = SkillAction::StatusEffect;
  reshape.statusEffects = SharedList<StatusEffectData>({growth});
  SkillActionData shove;
  shove.type = SkillAction::Shove;
  shove.target = SkillActionTargetType::Target;
  shove.value = 50.0f;
  std::vector<SkillActionData> actions = {reshape};
  // The shove goes in front, so that it has acted on the target by the time the reshaping runs.
  if (GetParam().shovedFirst) actions.insert(actions.begin(), shove);
  CardData form = SkillFixture::HeroCard({}, kForm);
  form.hero.baseHp = 2000;
  HitScene scene(EnemySkill(actions), {100}, {form});
  // Copied before the hit, to compare the new form with the target as it was.
  const ParameterComponent target = scene.enemies[0];
  scene.f.world().GetBuffer<StatusEffectData>(target.owner).Add(growth);  // the stack is full
  std::vector<HealEventData> heals;
  EventSubscription listen = scene.f.events().healed.Subscribe([&](const HealEventData& d) { heals.push_back(d); });
  scene.Schedule(5);

  scene.Run(5);
  scene.f.Playback();

  const std::vector<SpawnerComponent> spawners = scene.f.All<SpawnerComponent>();
  ASSERT_EQ(spawners.size(), 1u);
  ASSERT_EQ(heals.size(), 1u);
  EXPECT_GT(heals[0].amt, 0);
  EXPECT_EQ(spawners[0].cardType, kForm);
  EXPECT_EQ(spawners[0].customPos.x, 100);
  // The new form starts with the hp the target had plus what the effect healed, and keeps its
  // level and id.
  EXPECT_EQ(spawners[0].fixedHp, target.hp + heals[0].amt);
  EXPECT_EQ(spawners[0].level, target.level);
  EXPECT_EQ(spawners[0].id, target.id);
  const ParameterComponent old = scene.f.Get(target);
  // The old unit is not destroyed by the hit: it remains, marked as transformed, with no hp and at
  // x 100, also when it was shoved first.
  EXPECT_TRUE(old.transformed);
  EXPECT_EQ(old.hp, 0);
  EXPECT_EQ(old.position.x, 100);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkillHitTransform,
                         ::testing::Values(TransformCase{"Alone", false}, TransformCase{"AfterAShove", true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
