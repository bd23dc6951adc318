/*
 * Checks how timed areas are laid, act and vanish, and how far a shove moves a unit. CreateAoe
 * takes the owner's parameters and an AoeData; the area becomes an entity at Playback. At its end
 * tick it raises an event and, if it is a time bomb whose owner still exists, pushes the enemies
 * in reach and leaves damage for the tick after. Some tests run whole ticks, the bomb cases call
 * UpdateAoe directly, and the shove cases call SkillShove with no area at all. Parameterized tests
 * run plain and mirrored, with positions written for the plain view.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ProjectileFixture.h"
#include "battle/simulation/components/FxSpawnerComponent.h"
#include "battle/simulation/components/SkillHitComponent.h"
#include "battle/simulation/rules/AoeViews.h"
#include "battle/simulation/rules/SkillShove.h"
#include "foundation/balance/SkillData.h"

namespace {

using namespace rules_test;
using combat_test::CaseAndViewName;
using combat_test::DrawsBetween;
using combat_test::Effect;
using combat_test::ViewName;

// Answers with the same two names for any area: first the effect shown while it lasts, then the
// one for its end. The fixed order lets a test tell the two spawned effects apart.
class NamedAoeViews final : public AoeViews {
 public:
  AoeTemplates GetTemplates(const ecs::World&, Entity) const override { return {"Fx/Aoe/Body", "Fx/Aoe/Explosion"}; }
};

// By default a bomb that reaches 150 to each side, lasts one second, pushes by 60 and has no limit
// on its targets, which is what a count of 0 means. Value1 and value2 are equal, so a test that
// must tell them apart sets its own.
AoeData TimeBomb(int range = 150, float keepTime = 1.0f, int targetCount = 0, int shoveDist = 60) {
  AoeData aoe;
  aoe.type = AoeType::TimeBomb;
  aoe.range = range;
  aoe.keepTime = keepTime;
  aoe.value1 = 1.5f;
  aoe.value2 = 1.5f;
  aoe.targetCount = targetCount;
  aoe.shoveDist = shoveDist;
  return aoe;
}

// Records the type of each processed area in the order the events come. The handler keeps a
// pointer to this log, so a log must stay where it was built and not be copied or moved.
struct AoeLog {
  explicit AoeLog(EventBus& bus)
      : subscription(bus.aoeProcessed.Subscribe([this](const AoeEventData& e) { types.push_back(e.type); })) {}
  // Declared before the subscription, so it exists before the handler can run and is destroyed
  // after the subscription.
  std::vector<AoeType> types;
  EventSubscription subscription;
};

// ---- laying an area ----

class Laying : public RulesScenario {};

TEST_P(Laying, AnAreaActsWhenItsKeepTimeIsUpAndIsShownMeanwhile) {
  world.System().Aoes().SetViews(std::make_shared<NamedAoeViews>());
  const Entity owner = world.Place(Idle(world.Hero(TeamType::Red, 0)));
  AoeData aoe = TimeBomb(150, 1.0f, 3, 60);
  aoe.value1 = 1.2f;
  aoe.value2 = 1.6f;
  world.System().Aoes().CreateAoe(100, world.World().Get<ParameterComponent>(owner), aoe, TargetingFilter::Air,
                                  Int3(world.WorldX(400), 0, 0));
  EXPECT_TRUE(world.All<AoeComponent>().empty()) << "from the end of the tick on";
  // CreateAoe only queues its entities. Without this Playback the queries below would still find
  // nothing.
  world.Playback();

  const std::vector<AoeComponent> areas = world.All<AoeComponent>();
  ASSERT_EQ(areas.size(), 1u);
  const AoeComponent& area = areas[0];
  EXPECT_EQ(area.team, TeamType::Red);
  EXPECT_EQ(area.type, AoeType::TimeBomb);
  EXPECT_EQ(area.owner, owner);
  // Laid in tick 100 for 1.0 second at 20 ticks a second: 100 + 20 = 120.
  EXPECT_EQ(area.endTick, 120);
  EXPECT_EQ(area.range, 150);
  EXPECT_FLOAT_EQ(area.value1, 1.2f);
  EXPECT_FLOAT_EQ(area.value2, 1.6f);
  EXPECT_EQ(area.shoveDist, 60);
  // WorldX works both ways: it turned 400 into the world's x above and turns the stored x back
  // here, so one number serves both views.
  EXPECT_EQ(world.WorldX(area.position.x), 400);
  EXPECT_EQ(area.targetCount, 3);
  EXPECT_EQ(area.targetingFilter, TargetingFilter::Air);

  std::vector<FxSpawnerComponent> shown;
  for (Entity entity : world.World().CreateQuery(ecs::With<ecs::Managed<FxSpawnerComponent>>{}).Entities()) {
    shown.push_back(*world.World().GetManaged<FxSpawnerComponent>(entity));
  }
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].templateName, "Fx/Aoe/Body");
  // The body carries tick 0, not the laying tick 100, and a keep time in ticks: the 20 for which
  // the area lasts.
  EXPECT_EQ(shown[0].spawnTick, 0);
  EXPECT_EQ(shown[0].keepTime, 20);
  // Effects are placed in units of 100 lane units, so 400 becomes 4.0, or its mirror image.
  EXPECT_FLOAT_EQ(shown[0].position.x, world.WorldX(400) / 100.0f);
  EXPECT_EQ(shown[1].templateName, "Fx/Aoe/Explosion");
  // The explosion is queued together with the body but waits for the area's end tick, 100 + 20.
  EXPECT_EQ(shown[1].spawnTick, 120);
  EXPECT_EQ(shown[1].keepTime, 0);
}

// No views are set here. The area itself must still be made, since what is shown has no say in the
// rules.
TEST_P(Laying, WithoutAPresentationNothingIsShown) {
  const Entity owner = world.Place(Idle(world.Hero(TeamType::Red, 0)));
  world.System().Aoes().CreateAoe(0, world.World().Get<ParameterComponent>(owner), TimeBomb(), TargetingFilter::All,
                                  Int3::zero);
  world.Playback();
  EXPECT_EQ(world.All<AoeComponent>().size(), 1u);
  EXPECT_TRUE(world.World().CreateQuery(ecs::With<ecs::Managed<FxSpawnerComponent>>{}).IsEmpty());
}

TEST_P(Laying, ATimeBombStrikesAtItsEndTickAndItsDamageLandsOnTheNext) {
  AoeLog log(world.Context().Events());
  const Entity owner = world.Place(Idle(world.Hero(TeamType::Red, 0)));
  const Entity enemy = world.Place(Idle(world.Hero(TeamType::Blue, 450, 2)));
  world.System().Aoes().CreateAoe(0, world.World().Get<ParameterComponent>(owner), TimeBomb(), TargetingFilter::All,
                                  Int3(world.WorldX(400), 0, 0));
  world.Playback();
  // Plays ticks 0 to 19. The area ends in tick 20, so one tick less or more here would miss the
  // edge being tested.
  world.Advance(20);
  EXPECT_TRUE(log.types.empty());
  world.Advance();  // tick 20
  EXPECT_EQ(log.types, (std::vector<AoeType>{AoeType::TimeBomb}));
  // The enemy stood at 450, within 150 of the centre at 400, and the push of 60 takes it to 510 in
  // the same tick. The damage component is only handled one tick later, so health is still full.
  EXPECT_EQ(world.X(enemy), 510) << "pushed at once";
  EXPECT_EQ(world.Hp(enemy), 1000);
  world.Advance();
  // 1000 - 150. The area is gone by now as well, so it can't strike twice.
  EXPECT_EQ(world.Hp(enemy), 850);
  EXPECT_TRUE(world.All<AoeComponent>().empty());
}

TEST_P(Laying, AnAreaOfNoTimeNeverActsAndStays) {
  AoeLog log(world.Context().Events());
  const Entity owner = world.Place(Idle(world.Hero(TeamType::Red, 0)));
  // At 50 it stands well within the area's reach of 150 around 0, so the silence below can't come
  // from a lack of targets.
  world.Place(Idle(world.Hero(TeamType::Blue, 50, 2)));
  world.Advance();  // laid in tick 0, it is there from the end of tick 0 on
  // Zero seconds give an end tick of 0, but tick 0 has already been played. The area is never
  // caught up on in ticks 1 to 5, so an end tick has to be met exactly.
  world.System().Aoes().CreateAoe(0, world.World().Get<ParameterComponent>(owner), TimeBomb(150, 0.0f),
                                  TargetingFilter::All, Int3::zero);
  world.Playback();
  world.Advance(5);
  EXPECT_TRUE(log.types.empty());
  EXPECT_EQ(world.All<AoeComponent>().size(), 1u);
  EXPECT_TRUE(world.log.damaged.empty());
}

// A skill's hit lays the skill's areas at the caster, once for every target it handles.
TEST_P(Laying, ASkillHitLaysItsAreasAtTheCasterForEveryTarget) {
  SkillData skill;
  skill.id = 1;
  skill.usage = SkillUsage::Active;
  skill.target = TargetType::Enemy;
  skill.dist = 1000;
  skill.asRange = true;
  // With no actions the skill's hit has only its areas to bring about.
  skill.actions = SharedList<SkillActionData>(std::vector<SkillActionData>{});
  skill.aoes = SharedList<AoeData>({TimeBomb(100, 2.0f), TimeBomb(50, 1.0f)});
  CardData card = battle_test::MakeCard(kMelee, CardCategory::Hero);
  card.hero.skills = SharedList<SkillData>({skill});
  // The fixture's own world lacks this card, so a second world is built with it, in the same view
  // as the fixture's.
  RulesWorld skilled(world.Mirrored(), {card});
  ParameterComponent caster = Idle(skilled.Hero(TeamType::Red, 100));
  caster.targetingFilter = TargetingFilter::Ground;
  const Entity casterEntity = skilled.Place(caster);
  skilled.Place(Idle(skilled.Hero(TeamType::Blue, 500, 2)));
  skilled.Place(Idle(skilled.Hero(TeamType::Blue, 600, 3)));
  // The hit is put into the world by hand and handled by one direct call, so no cast and no other
  // part of a tick plays into the result.
  skilled.World().CreateEntity(SkillHitComponent{casterEntity, Int3::zero, 1, 0, 0});
  skilled.System().UpdateSkillHit(0);
  skilled.Playback();
  const std::vector<AoeComponent> areas = skilled.All<AoeComponent>();
  ASSERT_EQ(areas.size(), 4u);
  for (const AoeComponent& area : areas) {
    EXPECT_EQ(skilled.WorldX(area.position.x), 100);
    EXPECT_EQ(area.owner, casterEntity);
    EXPECT_EQ(area.targetingFilter, TargetingFilter::Ground) << "the caster's filter";
  }
  // Two targets times two areas make four, laid target by target: both areas for the first enemy,
  // then both again for the second.
  EXPECT_EQ((std::vector<int>{areas[0].range, areas[1].range, areas[2].range, areas[3].range}),
            (std::vector<int>{100, 50, 100, 50}));
}

// False and true give each test once in the plain and once in the mirrored view.
INSTANTIATE_TEST_SUITE_P(Views, Laying, ::testing::Bool(), ViewName);

// ---- the time bomb ----

struct BombCase {
  const char* name;
  AoeType type;
  // 0 sets no limit.
  int targetCount;
  std::vector<int> enemyXs;
  std::vector<int> hit;  // indexes into enemyXs, in the order their damage was made
  // The owner is destroyed after the area exists but before it acts.
  bool ownerGone;
};

class Bomb : public ::testing::TestWithParam<std::tuple<BombCase, bool>> {};

// Lays one area at 400, calls UpdateAoe at its end tick, and compares the damage made, the pushes,
// the random draws and the event with the case. The owner stands at 0 facing the enemies, so each
// push adds to x, even for an enemy at 300, which moves towards the centre and not away from it.
TEST_P(Bomb, HitsAndPushesTheOwnersEnemiesInReachUpToItsCount) {
  const auto& [c, mirrored] = GetParam();
  RulesWorld world(mirrored);
  AoeLog log(world.Context().Events());
  const Entity owner = world.Place(Idle(world.Hero(TeamType::Red, 0)));
  world.Place(Idle(world.Hero(TeamType::Red, 420, 90)));  // a friend in reach is left alone
  std::vector<Entity> enemies;
  // Ids fall with x so that the list order (by id) is not the placing order.
  for (std::size_t i = 0; i < c.enemyXs.size(); ++i) {
    enemies.push_back(world.Place(Idle(world.Hero(TeamType::Blue, c.enemyXs[i], 50 - static_cast<int>(i)))));
  }
  AoeData data = TimeBomb(150, 1.0f, c.targetCount, 60);
  data.type = c.type;
  world.System().Aoes().CreateAoe(0, world.World().Get<ParameterComponent>(owner), data, TargetingFilter::All,
                                  Int3(world.WorldX(400), 0, 0));
  world.Playback();
  // This must follow Playback: the area now holds an owner that no longer exists.
  if (c.ownerGone) world.World().DestroyEntity(owner);

  // One random draw is expected for each hit and none for enemies left out. A changed number of
  // draws would shift the random numbers of the rest of the battle.
  const std::uint32_t before = world.GetBattle().RandomState();
  world.System().UpdateAoe(20);
  EXPECT_EQ(DrawsBetween(before, world.GetBattle().RandomState()), static_cast<int>(c.hit.size()));
  EXPECT_EQ(log.types, (std::vector<AoeType>{c.type})) << "raised whatever the area did";
  world.Playback();

  std::vector<Entity> damaged;
  for (const DamageComponent& d : world.All<DamageComponent>()) {
    EXPECT_EQ(d.dmg, 150);
    EXPECT_EQ(d.type, DamageType::Ranged);
    // One past the tick given to UpdateAoe, so the damage lands in the next tick.
    EXPECT_EQ(d.tick, 21);
    damaged.push_back(d.target);
  }
  std::vector<Entity> expected;
  for (int i : c.hit) expected.push_back(enemies[static_cast<std::size_t>(i)]);
  EXPECT_EQ(damaged, expected);
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    const bool wasHit = std::find(c.hit.begin(), c.hit.end(), static_cast<int>(i)) != c.hit.end();
    EXPECT_EQ(world.X(enemies[i]), c.enemyXs[i] + (wasHit ? 60 : 0)) << "enemy " << i;
  }
  EXPECT_TRUE(world.All<AoeComponent>().empty());
}

// The reach includes its edge: with 150 around 400, enemies at 250 and 550 are hit while 249 and
// 551 are not. The placing index i gets id 50 - i, so with a count of 2 out of five the ids 46 and
// 47 are taken, which are indexes 4 and 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, Bomb,
    ::testing::Combine(
        ::testing::Values(
            // Listed by id: the last placed first.
            BombCase{"TwoOfFive", AoeType::TimeBomb, 2, {300, 350, 400, 450, 500}, {4, 3}, false},
            BombCase{"AllWithoutACount", AoeType::TimeBomb, 0, {300, 350, 400, 450, 500}, {4, 3, 2, 1, 0}, false},
            BombCase{"OnlyWithinRange", AoeType::TimeBomb, 0, {249, 250, 550, 551}, {2, 1}, false},
            BombCase{"NobodyInReach", AoeType::TimeBomb, 0, {100, 700}, {}, false},
            BombCase{"APlainAreaOnlyRaisesItsEvent", AoeType::None, 0, {400}, {}, false},
            // Its owner decides who is an enemy and how hard it hits: without one it does nothing.
            BombCase{"AnOwnerlessBombDoesNothing", AoeType::TimeBomb, 0, {400}, {}, true}),
        ::testing::Bool()),
    CaseAndViewName());

TEST(BombOwner, TheOwnersTeamNowDecidesWhoIsAnEnemy) {
  RulesWorld world;
  const Entity owner = world.Place(Idle(world.Hero(TeamType::Red, 0)));
  const Entity red = world.Place(Idle(world.Hero(TeamType::Red, 400, 2)));
  const Entity blue = world.Place(Idle(world.Hero(TeamType::Blue, 400, 3)));
  world.System().Aoes().CreateAoe(0, world.World().Get<ParameterComponent>(owner), TimeBomb(), TargetingFilter::All,
                                  Int3(400, 0, 0));
  world.Playback();
  // The area was laid while its owner was Red, and it stores that team. Changing the owner
  // afterwards shows that the strike goes by the owner's present team and facing instead.
  ParameterComponent tempted = world.Get(owner);
  tempted.team = TeamType::Blue;
  tempted.orgDirection = -1.0f;
  world.Set(tempted);
  world.System().UpdateAoe(20);
  world.Playback();
  const std::vector<DamageComponent> damage = world.All<DamageComponent>();
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0].target, red);
  // 400 - 60.
  EXPECT_EQ(world.X(red), 340) << "pushed the way the owner faces now";
  EXPECT_EQ(world.X(blue), 400);
}

// ---- shoves ----

struct ShoveCase {
  const char* name;
  // Whether the push goes to the other unit or throws the actor itself back.
  SkillActionTargetType side;
  bool actorConfused;
  float movedFacing;  // of the unit that moves (the target, or the actor for Self)
  bool movedIsNexus;
  int startX;
  int shoveDist;
  int endX;
  // The result expected from DoShove. It is true even for a distance of 0 when the clamp alone
  // shifts the unit.
  bool moved;
};

class Shove : public ::testing::TestWithParam<std::tuple<ShoveCase, bool>> {};

// Lanes run from -1000 to 1000; a shove holds a unit only at the lane's bound ahead of it.
TEST_P(Shove, PushesAlongTheActorsFacingAndHoldsOnlyTheBoundAhead) {
  const auto& [c, mirrored] = GetParam();
  RulesWorld world(mirrored);
  // For a recoil the actor takes the case's start and facing. Otherwise it stands at 0 with the
  // facing it was made with, and the other unit takes them.
  const bool self = c.side == SkillActionTargetType::Self;
  ParameterComponent actor = Idle(world.Hero(TeamType::Red, self ? c.startX : 0));
  if (self) actor.orgDirection = c.movedFacing;
  const Entity actorEntity = world.Place(actor);
  if (c.actorConfused) world.Give(actorEntity, Effect(StatusEffectType::Confuse, 0.0f, 5.0f));
  ParameterComponent other = Idle(c.movedIsNexus ? world.Nexus(TeamType::Blue, c.startX) : world.Hero(TeamType::Blue, c.startX, 2));
  if (!self) other.orgDirection = c.movedFacing;
  const Entity otherEntity = world.Place(other);

  const bool result = SkillShove(world.System()).DoShove(world.World().Get<ParameterComponent>(actorEntity),
                                                          world.World().Get<ParameterComponent>(otherEntity), c.side,
                                                          c.shoveDist);
  EXPECT_EQ(result, c.moved);
  EXPECT_EQ(world.X(self ? actorEntity : otherEntity), c.endX);
}

// Pushed by 300, a target at 900 facing right would reach 1200 and is held at 1000, the bound
// ahead of it. One at 1000 facing left has that bound behind it and goes on to 1300. Confusion
// turns the actor's facing round: the confused recoil from 900 runs to 1200, and the bound at 1000
// doesn't hold it because it now lies at the unit's rear.
INSTANTIATE_TEST_SUITE_P(
    Cases, Shove,
    ::testing::Combine(
        ::testing::Values(
            ShoveCase{"TowardsTheTargetsRear", SkillActionTargetType::Target, false, -1.0f, false, 1000, 300, 1300,
                      true},
            ShoveCase{"TowardsTheTargetsFrontStopsAtItsLaneEnd", SkillActionTargetType::Target, false, 1.0f, false,
                      900, 300, 1000, true},
            ShoveCase{"AConfusedActorPushesTheOtherWay", SkillActionTargetType::Target, true, -1.0f, false, -800, 300,
                      -1000, true},
            ShoveCase{"ANexusStays", SkillActionTargetType::Target, false, -1.0f, true, 500, 300, 500, false},
            ShoveCase{"NoDistanceOnlyClamps", SkillActionTargetType::Target, false, 1.0f, false, 1200, 0, 1000, true},
            ShoveCase{"RecoilAwayFromWhereItFaces", SkillActionTargetType::Self, false, 1.0f, false, -900, 300, -1200,
                      true},
            // A recoil goes to the unit's rear, which its lane never holds.
            ShoveCase{"AConfusedRecoilGoesToItsRearToo", SkillActionTargetType::Self, true, 1.0f, false, 900, 300,
                      1200, true}),
        ::testing::Bool()),
    CaseAndViewName());

}  // namespace
