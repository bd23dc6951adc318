/*
 * Exercises the spell stage in small scenes: a spell entity is created directly, the stage runs at
 * chosen ticks, and the damage, heals, effects and positions it leaves are compared with worked
 * values. The scenes share one fixture with a nexus for each side, and reach is measured from the
 * caster's nexus. Damage and heals are made for the following tick, so a test either looks at the
 * pending components after one strike or runs another tick to see them land. Creations and
 * removals are deferred, so a playback has to follow the stage before the scene is examined.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "ProjectileFixture.h"
#include "battle/simulation/components/SpellComponent.h"
#include "foundation/balance/SpellData.h"

namespace {

using namespace rules_test;
using combat_test::CaseAndViewName;
using combat_test::ViewName;

constexpr int kMeteor = 5001;
constexpr int kThunder = 5002;
constexpr int kTornado = 5003;
constexpr int kRecovery = 5004;
constexpr int kStarFall = 5005;  // a cooperative Meteor, by wave
constexpr int kBroken = 5009;    // a spell without an action

// Moves the wave to the end so that rows without waves can leave it out; SpellStackData itself
// takes it first. The stack counts from 1 here, while Cast counts from 0.
SpellStackData Row(int stack, int dist, int damage, float value = 0.0f, float value2 = 0.0f, float value3 = 0.0f,
                   int wave = 0) {
  return SpellStackData{wave, stack, dist, damage, value, value2, value3};
}

CardData SpellCard(int type, SpellAction action, std::vector<SpellStackData> rows) {
  CardData card = battle_test::MakeCard(type, CardCategory::Spell);
  card.spell.action = action;
  card.spell.stacks = SharedList<SpellStackData>(std::move(rows));
  return card;
}

// Thunder has rows for stacks 1 and 3 only, which the case without a row relies on. A dist of 2000
// covers the 1800 between the nexuses; 500 and 600 do not. The values after the damage depend on
// the action: stun seconds for Thunder; slow, its seconds and push distance for Tornado; the
// amount healed for Recovery.
std::vector<CardData> SpellCards() {
  return {SpellCard(kMeteor, SpellAction::Meteor, {Row(1, 500, 120), Row(2, 600, 200), Row(3, 2000, 300)}),
          SpellCard(kThunder, SpellAction::Thunder, {Row(1, 500, 100, 1.5f), Row(3, 2000, 100, 1.0f)}),
          SpellCard(kTornado, SpellAction::Tornado, {Row(1, 500, 50, 0.3f, 2.0f, 2.9f), Row(3, 2000, 50, 0.3f, 2.0f, 2.9f)}),
          SpellCard(kRecovery, SpellAction::Recovery, {Row(1, 0, 0, 150.7f)}),
          SpellCard(kStarFall, SpellAction::Meteor, {Row(1, 500, 100, 0, 0, 0, 1), Row(1, 500, 250, 0, 0, 0, 2)}),
          SpellCard(kBroken, SpellAction::None, {Row(1, 500, 100)})};
}

// Red casts from its nexus at -900, facing the Blue side.
class SpellWorld : public RulesWorld {
 public:
  // The player number ties a spell to its side: 0 casts for Red, 1 for Blue.
  explicit SpellWorld(bool mirrored = false) : RulesWorld(mirrored, SpellCards()) {
    AddPlayer(0, TeamType::Red);
    AddPlayer(1, TeamType::Blue);
    redNexus = Place(Nexus(TeamType::Red, -900));
    blueNexus = Place(Nexus(TeamType::Blue, 900));
    EventBus& events = Context().Events();
    // Records the tick of each announcement, so a test can check its time as well as its count.
    // The callback captures this, so the fixture must stay where it was built while the
    // subscription lives.
    _started = events.spellStarted.Subscribe([this](const EntityEventData&) { startedTicks.push_back(Tick()); });
  }

  // The stack counts from 0, so stack 2 of kThunder finds the row made with Row(3, ...). Equal
  // start and hit ticks announce and strike in the same tick; a later hit tick leaves a warning in
  // between.
  Entity Cast(int type, int stack, int startTick, int hitTick, int playerNo = 0) {
    return World().CreateEntity(SpellComponent{77, type, stack, playerNo, startTick, hitTick});
  }
  // The spell stage alone at `tick`, its deferred work played back.
  void Strike(int tick) {
    // The battle's own tick does not advance here, so a later RunSpellTicks still begins at the
    // tick where the battle stood.
    System().UpdateSpell(tick);
    Playback();
  }
  // The stages a spell goes through, tick by tick: the players' hands need a battle world, which
  // these scenes go without.
  void RunSpellTicks(int ticks) {
    // Damage and heals run after the spells of the same tick, yet what a spell makes carries the
    // next tick's number and lands one pass later. The playback comes before the tick moves on, so
    // creations and removals are settled when the next pass begins.
    for (int i = 0; i < ticks; ++i) {
      const int tick = Tick();
      System().UpdateSpell(tick);
      System().UpdateDamage(tick);
      System().UpdateHeal(tick);
      Playback();
      GetBattle().SetTick(tick + 1);
    }
  }
  // Keeps the order of the components and any repeated target, so comparing the list checks the
  // order of striking too.
  std::vector<Entity> DamagedTargets() {
    std::vector<Entity> out;
    for (const DamageComponent& d : All<DamageComponent>()) out.push_back(d.target);
    return out;
  }

  Entity redNexus;
  Entity blueNexus;
  std::vector<int> startedTicks;

 private:
  EventSubscription _started;
};

// ---- when a spell acts ----

struct TimelineCase {
  const char* name;
  int type;
  int startTick;
  int hitTick;
};

class SpellTimeline : public ::testing::TestWithParam<std::tuple<TimelineCase, bool>> {};

// The hero stands 400 from the Red nexus, inside the 500 of the three first rows. Running hitTick
// ticks covers 0 to hitTick - 1: a Meteor of 20 and 40 has then been announced and still exists,
// while a Thunder of 20 and 20 has not been announced yet.
TEST_P(SpellTimeline, IsAnnouncedAtItsStartCastAtItsHitAndGone) {
  const auto& [c, mirrored] = GetParam();
  SpellWorld world(mirrored);
  const Entity enemy = world.Place(Idle(world.Hero(TeamType::Blue, -500, 2)));
  const Entity spell = world.Cast(c.type, 0, c.startTick, c.hitTick);
  world.RunSpellTicks(c.hitTick);
  EXPECT_EQ(world.startedTicks.size(), c.startTick < c.hitTick ? 1u : 0u);
  EXPECT_TRUE(world.World().Exists(spell));
  world.RunSpellTicks(1);  // the hit tick
  // Still a single entry: the ticks between start and hit do not repeat the announcement.
  EXPECT_EQ(world.startedTicks, (std::vector<int>{c.startTick}));
  EXPECT_FALSE(world.World().Exists(spell));
  EXPECT_TRUE(world.log.damaged.empty()) << "its damage lands on the next tick";
  world.RunSpellTicks(1);
  ASSERT_EQ(world.log.damaged.size(), 1u);
  EXPECT_EQ(world.log.damaged[0].target, enemy);
  EXPECT_EQ(world.log.damaged[0].type, DamageType::Spell);
  EXPECT_EQ(world.log.damaged[0].attacker, world.redNexus);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, SpellTimeline,
    ::testing::Combine(::testing::Values(
                           // Applied from a command of tick 0 at 20 ticks a second: a Meteor warns for a second.
                           TimelineCase{"Meteor", kMeteor, 20, 40}, TimelineCase{"Thunder", kThunder, 20, 20},
                           TimelineCase{"Tornado", kTornado, 20, 20}),
                       ::testing::Bool()),
    CaseAndViewName());

class SpellRemoval : public ::testing::TestWithParam<bool> {};

// Ten ticks pass first, so a spell due at tick 5 is first met in tick 10. The extra tick at the
// end is needed because the damage of a strike would only show one tick later.
TEST_P(SpellRemoval, ASpellFirstSeenAfterItsHitTickIsRemovedWithoutActing) {
  SpellWorld world(GetParam());
  world.Place(Idle(world.Hero(TeamType::Blue, -500, 2)));
  world.RunSpellTicks(10);
  const Entity late = world.Cast(kThunder, 0, 5, 5);
  world.RunSpellTicks(1);
  EXPECT_FALSE(world.World().Exists(late));
  EXPECT_TRUE(world.startedTicks.empty());
  world.RunSpellTicks(1);
  EXPECT_TRUE(world.log.damaged.empty());
}

INSTANTIATE_TEST_SUITE_P(Views, SpellRemoval, ::testing::Bool(), ViewName);

// ---- whom and how hard ----

struct ReachCase {
  const char* name;
  int type;
  int stack;
  int wave;
  std::vector<int> hitUnits;  // indexes of the scene's units, in the order their damage was made
  int damage;
};

// The scene's units: 0 a Blue hero 500 from the Red nexus, 1 one 501 away, 2 a Red hero beside the
// Red nexus, 3 a fallen Blue hero in reach, 4 a dead-tagged one, 5 the Blue nexus (1800 away).
class SpellReach : public ::testing::TestWithParam<std::tuple<ReachCase, bool>> {};

// The limit is inclusive: from -900, the hero at -400 is exactly 500 away and is struck, while the
// one at -399 needs the row of 600. Units 3 and 4 both stand 300 away; one is passed over for its
// hp of 0, the other for its tag.
TEST_P(SpellReach, StrikesEveryLivingEnemyWithinTheRowsDistOfTheCastersNexus) {
  const auto& [c, mirrored] = GetParam();
  SpellWorld world(mirrored);
  std::vector<Entity> units = {world.Place(Idle(world.Hero(TeamType::Blue, -400, 10))),
                               world.Place(Idle(world.Hero(TeamType::Blue, -399, 11))),
                               world.Place(Idle(world.Hero(TeamType::Red, -850, 12))),
                               world.Place(Idle(world.Hero(TeamType::Blue, -600, 13))),
                               world.Place(Idle(world.Hero(TeamType::Blue, -600, 14))), world.blueNexus};
  ParameterComponent fallen = world.Get(units[3]);
  fallen.hp = 0;
  world.Set(fallen);
  world.World().Add(units[4], DeadTag{});
  world.GetBattle().SetWave(c.wave);

  // Comparing the random state also catches a draw whose result goes unused.
  const std::uint32_t before = world.GetBattle().RandomState();
  world.Cast(c.type, c.stack, 0, 0);
  world.Strike(0);
  EXPECT_EQ(world.GetBattle().RandomState(), before) << "a spell draws nothing";

  // The comparison is ordered, so the third Meteor case also requires the nexus to be struck
  // before both heroes.
  std::vector<Entity> expected;
  for (int i : c.hitUnits) expected.push_back(units[static_cast<std::size_t>(i)]);
  EXPECT_EQ(world.DamagedTargets(), expected);
  for (const DamageComponent& d : world.All<DamageComponent>()) {
    EXPECT_EQ(d.dmg, c.damage);
    EXPECT_EQ(d.type, DamageType::Spell);
    EXPECT_EQ(d.tick, 1);
    EXPECT_EQ(d.skill, 0);
  }
}

// Wave 0 stands for a battle without waves. kStarFall has one row per wave for the same stack: 100
// in wave 1, 250 in wave 2 and none in wave 3, where nobody is struck.
INSTANTIATE_TEST_SUITE_P(
    Rows, SpellReach,
    ::testing::Combine(
        ::testing::Values(ReachCase{"MeteorFirstStack", kMeteor, 0, 0, {0}, 120},
                          ReachCase{"MeteorSecondStackReachesFurther", kMeteor, 1, 0, {0, 1}, 200},
                          ReachCase{"MeteorThirdStackReachesTheEnemyNexus", kMeteor, 2, 0, {5, 0, 1}, 300},
                          ReachCase{"ThunderFirstStack", kThunder, 0, 0, {0}, 100},
                          // No row for the stack: the all-zero row reaches distance 0 only.
                          ReachCase{"ThunderWithoutARow", kThunder, 1, 0, {}, 0},
                          ReachCase{"TornadoFirstStack", kTornado, 0, 0, {0}, 50},
                          // A battle without waves takes the first row of the stack.
                          ReachCase{"WaveSpellOutsideWaves", kStarFall, 0, 0, {0}, 100},
                          ReachCase{"WaveSpellInTheSecondWave", kStarFall, 0, 2, {0}, 250},
                          ReachCase{"WaveSpellInAWaveWithoutARow", kStarFall, 0, 3, {}, 0}),
        ::testing::Bool()),
    CaseAndViewName());

class SpellEffects : public ::testing::TestWithParam<bool> {
 protected:
  SpellWorld world{GetParam()};
};

// Stack 2 takes the row with dist 2000, which brings the nexus into reach. Its stun of 1.0 seconds
// becomes 20 ticks.
TEST_P(SpellEffects, ThunderStunsEveryEnemyItStrikesButANexus) {
  const Entity hero = world.Place(Idle(world.Hero(TeamType::Blue, -400, 10)));
  world.Cast(kThunder, 2, 0, 0);
  world.Strike(0);
  EXPECT_EQ(world.DamagedTargets(), (std::vector<Entity>{world.blueNexus, hero}));
  const std::vector<StatusEffectData> effects = world.Effects(hero);
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].type, StatusEffectType::Stun);
  EXPECT_EQ(effects[0].tick, 20);
  EXPECT_TRUE(world.Effects(world.blueNexus).empty());
}

// The slow of 0.3 lasts 2.0 seconds, which is 40 ticks. The push drops its fraction, so the hero
// goes from -400 to -398.
TEST_P(SpellEffects, TornadoSlowsAndPushesTheWayTheNexusFacesButNeverANexus) {
  const Entity hero = world.Place(Idle(world.Hero(TeamType::Blue, -400, 10)));
  world.Cast(kTornado, 2, 0, 0);
  world.Strike(0);
  EXPECT_EQ(world.DamagedTargets(), (std::vector<Entity>{world.blueNexus, hero}));
  EXPECT_EQ(world.X(hero), -398) << "2.9 cut to 2";
  EXPECT_EQ(world.X(world.blueNexus), 900);
  const std::vector<StatusEffectData> effects = world.Effects(hero);
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].type, StatusEffectType::DecMoveSpeed);
  EXPECT_FLOAT_EQ(effects[0].value, 0.3f);
  EXPECT_EQ(effects[0].tick, 40);
  EXPECT_TRUE(world.Effects(world.blueNexus).empty());
}

// A push acts at once, unlike damage, so the second spell measures from the new positions. One
// hero goes from -450 to -448 to -446; the other starts 499 from the nexus and ends 501 away,
// beyond the 500 of the second spell.
TEST_P(SpellEffects, TwoTornadoesStackTheirSlowsAndTheSecondPushesFromWhereTheFirstLeftOff) {
  const Entity hero = world.Place(Idle(world.Hero(TeamType::Blue, -450, 10)));
  const Entity edge = world.Place(Idle(world.Hero(TeamType::Blue, -401, 11)));
  world.Cast(kTornado, 0, 0, 0);
  world.Cast(kTornado, 0, 0, 0);
  world.Strike(0);
  EXPECT_EQ(world.Effects(hero).size(), 2u);
  EXPECT_EQ(world.X(hero), -446);
  EXPECT_EQ(world.Effects(edge).size(), 1u) << "pushed out of the second one's reach";
  EXPECT_EQ(world.X(edge), -399);
}

// The amount 150.7 is cut to 150. Strike leaves the battle at tick 0, so the two ticks run
// afterwards are 0 and 1, and the heal due at 1 lands in the second.
TEST_P(SpellEffects, RecoveryHealsTheCastersOwnNexusOnTheNextTick) {
  ParameterComponent nexus = world.Get(world.redNexus);
  nexus.hp = 4000;
  world.Set(nexus);
  world.Cast(kRecovery, 0, 0, 0);
  world.Strike(0);
  const std::vector<HealComponent> heals = world.All<HealComponent>();
  ASSERT_EQ(heals.size(), 1u);
  EXPECT_EQ(heals[0].healer, world.redNexus);
  EXPECT_EQ(heals[0].target, world.redNexus);
  EXPECT_EQ(heals[0].amt, 150);
  EXPECT_EQ(heals[0].tick, 1);
  EXPECT_TRUE(world.All<DamageComponent>().empty());
  world.RunSpellTicks(2);
  EXPECT_EQ(world.Hp(world.redNexus), 4150);
  EXPECT_EQ(world.GetBattle().GetHp(TeamType::Red), 4150) << "the nexus feed follows";
}

// The hero at 400 is exactly 500 from the Blue nexus at 900, the edge of the first Meteor row.
TEST_P(SpellEffects, BlueCastsFromTheBlueNexus) {
  const Entity hero = world.Place(Idle(world.Hero(TeamType::Red, 400, 10)));
  world.Cast(kMeteor, 0, 0, 0, 1);
  world.Strike(0);
  EXPECT_EQ(world.DamagedTargets(), (std::vector<Entity>{hero}));
  EXPECT_EQ(world.All<DamageComponent>().at(0).attacker, world.blueNexus);
}

// Creation order and nearness to the Red nexus would both put the hero of player 2 first, so the
// expected order can only come from the player number.
TEST_P(SpellEffects, EnemiesOfOneIdAndNumberAreStruckInPlayerOrder) {
  ParameterComponent second = Idle(world.Hero(TeamType::Blue, -450, 10));
  second.playerNo = 2;
  ParameterComponent first = Idle(world.Hero(TeamType::Blue, -420, 10));
  first.playerNo = 1;
  const Entity secondEntity = world.Place(second);
  const Entity firstEntity = world.Place(first);
  world.Cast(kMeteor, 0, 0, 0);
  world.Strike(0);
  EXPECT_EQ(world.DamagedTargets(), (std::vector<Entity>{firstEntity, secondEntity}));
}

// One spell has lost its nexus, the other names player 7, who was never added. Both must still be
// removed, so that a spell with nowhere to act from does not linger.
TEST_P(SpellEffects, ASpellOfAPlayerWithoutANexusDoesNothing) {
  world.Place(Idle(world.Hero(TeamType::Blue, -400, 10)));
  world.World().DestroyEntity(world.redNexus);
  world.Cast(kMeteor, 0, 0, 0);
  world.Cast(kMeteor, 0, 0, 0, 7);  // nobody's
  world.Strike(0);
  EXPECT_TRUE(world.All<DamageComponent>().empty());
  EXPECT_TRUE(world.All<SpellComponent>().empty());
}

// The stage is called directly because the exception would skip the playback inside Strike. The
// removal was recorded before the throw, so playing it back afterwards still takes the spell away.
TEST_P(SpellEffects, AnActionWithoutARuleFailsTheTickAfterItsRemovalWasAsked) {
  const Entity spell = world.Cast(kBroken, 0, 0, 0);
  try {
    world.System().UpdateSpell(0);
    FAIL() << "expected a failure";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "None not supported.");
  }
  world.Playback();
  EXPECT_FALSE(world.World().Exists(spell));
}

INSTANTIATE_TEST_SUITE_P(Views, SpellEffects, ::testing::Bool(), ViewName);

}  // namespace
