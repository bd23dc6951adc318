/*
 * Takes status effects through whole combat ticks: how they are added, replaced or refused, how
 * they age and end, and what their end or a full stack sets off. An effect enters through Give,
 * which settles immunity and replacement; unit updates then count its elapsed ticks up to its
 * lifetime, given in seconds at 20 ticks each. Wake-up stuns, team changes and the heals of a
 * sleep are scheduled for a later tick, so a test often steps once more before it looks. The event
 * log shows which changes were announced and which were silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CombatFixture.h"
#include "battle/simulation/components/GlobalStatusEffectComponent.h"
#include "battle/simulation/components/PostStatusEffectComponent.h"
#include "battle/simulation/components/SpawnerComponent.h"

namespace {

using namespace combat_test;
using T = StatusEffectType;

// Keeps only the types, in buffer order, so a comparison checks which effects remain and where,
// regardless of ids and times.
std::vector<T> Types(const std::vector<StatusEffectData>& effects) {
  std::vector<T> types;
  for (const StatusEffectData& effect : effects) types.push_back(effect.type);
  return types;
}

// The limit travels with each effect, so the stored entries and the incoming one are all built
// with it.
StatusEffectData Stacking(T type, int maxStackCount) {
  StatusEffectData effect = Effect(type, 0.1f, 5.0f);
  effect.maxStackCount = maxStackCount;
  return effect;
}

// ---- adding ----

struct AddCase {
  // A case that leaves the later fields at their defaults describes a silent refusal: an empty
  // buffer afterwards and neither event raised.
  const char* name;
  std::vector<StatusEffectData> before = {};  // written straight into the buffer, in order
  StatusEffectData effect = {};
  bool stackable = false;
  std::vector<T> after = {};
  bool added = false;  // statusEffectAdded for the new effect
  bool immuned = false;
  bool nexus = false;
  bool ccImmune = false;
};

class AddingEffects : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddingEffects, ReplacesStacksOrRefusesByTypeAndTarget) {
  const AddCase& c = GetParam();
  CombatWorld world;
  ParameterComponent unit = c.nexus ? world.Nexus(TeamType::Blue, 500) : world.Hero(TeamType::Blue, 500);
  unit.ccImmune = c.ccImmune;
  const Entity target = world.Place(unit);
  const Entity invoker = world.Place(world.Hero(TeamType::Red, 0));
  auto effects = world.World().GetBuffer<StatusEffectData>(target);
  for (const StatusEffectData& effect : c.before) effects.Add(effect);  // straight in: a nexus too

  // Only this call goes through the rules. The entries written above raised no events, so the log
  // counts below belong to this effect alone.
  world.Give(target, c.effect, c.stackable, invoker);
  EXPECT_EQ(Types(world.Effects(target)), c.after);
  EXPECT_EQ(world.log.added.size(), c.added ? 1u : 0u);
  EXPECT_EQ(world.log.immuned.size(), c.immuned ? 1u : 0u);
  EXPECT_TRUE(world.log.removed.empty());  // replacement is silent
}

// Refusals differ in what they announce: an invincible unit raises the immuned event, while a
// nexus, crowd control immunity and a full stack raise nothing. An accepted effect goes to the end
// of the buffer, behind whatever it left in place. Without stacking, every entry of its type makes
// way, so the 0.1 and the 0.2 are both replaced by the 0.5.
INSTANTIATE_TEST_SUITE_P(
    Rules, AddingEffects,
    ::testing::Values(
        AddCase{.name = "a nexus takes nothing", .effect = Effect(T::IncAttack, 0.5f), .nexus = true},
        AddCase{.name = "crowd control immune refuses a stun", .effect = Effect(T::Stun), .ccImmune = true},
        AddCase{.name = "crowd control immune refuses a bubble", .effect = Effect(T::Bubble), .ccImmune = true},
        AddCase{.name = "crowd control immune refuses confusion", .effect = Effect(T::Confuse), .ccImmune = true},
        AddCase{.name = "crowd control immune takes a temptation",
                .effect = Effect(T::Temptation),
                .after = {T::Temptation},
                .added = true,
                .ccImmune = true},
        AddCase{.name = "crowd control immune takes a sleep",
                .effect = Effect(T::Sleep),
                .after = {T::Sleep},
                .added = true,
                .ccImmune = true},
        AddCase{.name = "invincible refuses a debuff",
                .before = {Effect(T::Invincible)},
                .effect = Effect(T::DecAttack, 0.5f),
                .after = {T::Invincible},
                .immuned = true},
        AddCase{.name = "invincible takes a buff",
                .before = {Effect(T::Invincible)},
                .effect = Effect(T::IncAttack, 0.5f),
                .after = {T::Invincible, T::IncAttack},
                .added = true},
        AddCase{.name = "a stun ends a sleep",
                .before = {Effect(T::Sleep, 0.1f), Effect(T::IncDefense, 0.1f)},
                .effect = Effect(T::Stun),
                .after = {T::IncDefense, T::Stun},
                .added = true},
        AddCase{.name = "a sleep ends a stun and a bubble",
                .before = {Effect(T::Stun), Effect(T::Bubble)},
                .effect = Effect(T::Sleep),
                .after = {T::Sleep},
                .added = true},
        AddCase{.name = "not stackable replaces its kind",
                .before = {Effect(T::IncAttack, 0.1f), Effect(T::IncDefense, 0.1f), Effect(T::IncAttack, 0.2f)},
                .effect = Effect(T::IncAttack, 0.5f),
                .after = {T::IncDefense, T::IncAttack},
                .added = true},
        AddCase{.name = "stackable appends",
                .before = {Effect(T::IncAttack, 0.1f)},
                .effect = Effect(T::IncAttack, 0.5f),
                .stackable = true,
                .after = {T::IncAttack, T::IncAttack},
                .added = true},
        AddCase{.name = "stackable appends up to the stack",
                .before = {Stacking(T::IncAttack, 2)},
                .effect = Stacking(T::IncAttack, 2),
                .stackable = true,
                .after = {T::IncAttack, T::IncAttack},
                .added = true},
        AddCase{.name = "a full stack drops the next",
                .before = {Stacking(T::IncAttack, 2), Stacking(T::IncAttack, 2)},
                .effect = Stacking(T::IncAttack, 2),
                .stackable = true,
                .after = {T::IncAttack, T::IncAttack}},
        AddCase{.name = "a stack of 0 has no limit",
                .before = {Stacking(T::IncAttack, 0), Stacking(T::IncAttack, 0)},
                .effect = Stacking(T::IncAttack, 0),
                .stackable = true,
                .after = {T::IncAttack, T::IncAttack, T::IncAttack},
                .added = true}),
    [](const auto& info) { return CaseName(info.param.name); });

// Gives each test a Red hero at 0 that neither walks nor looks for targets, so what happens to it
// comes from its effects.
class Effects : public MirroredScenario {
 protected:
  Effects() { unit = world.Place(Still(world.Hero(TeamType::Red, 0))); }
  // Works on a copy and returns it. Such a unit stays where it is but is still updated: its
  // effects age, and it takes its one random step per tick.
  static ParameterComponent Still(ParameterComponent record) {
    record.notMoving = true;
    record.targetingFilter = TargetingFilter::None;
    return record;
  }
  Entity unit;
};

// A lifetime of 1.5 seconds becomes 30 ticks. The seed holds the id handed out last, so it equals
// that of the newest effect. The event carries the effect as stored, with tick and id already
// filled in.
TEST_P(Effects, TheAddedEffectTakesItsLifetimeInTicksAndAFreshId) {
  StatusEffectData haste = Effect(T::IncMoveSpeed, 0.3f, 1.5f);
  haste.chance = 40;
  world.Give(unit, haste);
  const std::vector<StatusEffectData> effects = world.Effects(unit);
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].tick, 30);
  EXPECT_EQ(effects[0].id, world.Context().StatusEffectIdSeed());
  EXPECT_EQ(effects[0].value, 0.3f);
  EXPECT_EQ(effects[0].chance, 40);
  ASSERT_EQ(world.log.added.size(), 1u);
  EXPECT_EQ(world.log.added[0].entity, unit);
  EXPECT_EQ(world.log.added[0].data, effects[0]);
}

// The seed is still 0 after the nexus refuses. Invincible then takes 1, and the stun it turns away
// uses up 2, so ids may have gaps. Moving the id ahead of the nexus test would shift the ids of
// later effects.
TEST_P(Effects, ARefusedEffectSpendsAnIdOnlyPastTheNexusAndImmunityTests) {
  const Entity nexus = world.Place(world.Nexus(TeamType::Blue, 900));
  world.Give(nexus, Effect(T::IncAttack));
  EXPECT_EQ(world.Context().StatusEffectIdSeed(), 0);
  world.Give(unit, Effect(T::Invincible));
  world.Give(unit, Effect(T::Stun));
  EXPECT_EQ(world.Context().StatusEffectIdSeed(), 2);
}

// Confusion keeps a single entry even when given as stackable. After 15 of its 40 ticks, the
// second one sets elapsed back to 0 and the lifetime to its own 20, and this is announced as an
// addition all the same.
TEST_P(Effects, ASecondConfusionRestartsTheFirst) {
  world.Give(unit, Effect(T::Confuse, 0.0f, 2.0f));
  world.Run(15);
  world.Give(unit, Effect(T::Confuse, 0.0f, 1.0f), true);
  const std::vector<StatusEffectData> effects = world.Effects(unit);
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].elapsed, 0);
  EXPECT_EQ(effects[0].tick, 20);
  EXPECT_EQ(effects[0].id, 1);  // the first effect's id stays
  ASSERT_EQ(world.log.added.size(), 2u);
  EXPECT_EQ(world.log.added[1].data, effects[0]);
}

// One second is 20 updates: the effect is still there after 19, and the 20th removes it, with that
// count in the event. A lifetime of 0 has no end, so the other effect outlasts all 120 ticks.
TEST_P(Effects, AnEffectLivesThroughItsLifetimeOfUnitUpdates) {
  world.Give(unit, Effect(T::IncAttack, 0.2f, 1.0f));
  world.Give(unit, Effect(T::IncDefense, 0.2f, 0.0f));  // no lifetime: stays
  world.Run(19);
  ASSERT_EQ(world.Effects(unit).size(), 2u);
  EXPECT_EQ(world.Effects(unit)[0].elapsed, 19);
  world.Step();
  EXPECT_EQ(Types(world.Effects(unit)), std::vector<T>{T::IncDefense});
  ASSERT_EQ(world.log.removed.size(), 1u);
  EXPECT_EQ(world.log.removed[0].data.type, T::IncAttack);
  EXPECT_EQ(world.log.removed[0].data.elapsed, 20);
  world.Run(100);
  EXPECT_EQ(world.Effects(unit).size(), 1u);
}

// The hp is set to 0 after 5 updates. From then on the effect is neither aged nor removed, so 30
// more ticks leave its elapsed at 5.
TEST_P(Effects, EffectsOfADeadUnitStopAgeing) {
  world.Give(unit, Effect(T::IncAttack, 0.2f, 1.0f));
  world.Run(5);
  ParameterComponent dead = world.Get(unit);
  dead.hp = 0;
  world.Set(dead);
  world.Run(30);
  ASSERT_EQ(world.Effects(unit).size(), 1u);
  EXPECT_EQ(world.Effects(unit)[0].elapsed, 5);
}

// ---- the unit stage under crowd control ----

TEST_P(Effects, CrowdControlledUnitsAgeTheirEffectsAndDrawButNeitherActNorWalk) {
  for (T type : {T::Stun, T::Sleep, T::Bubble}) {
    // A new world for each type hides the fixture's own, so neither its extra hero nor the
    // previous round's draws and log entries enter the counts.
    CombatWorld world(GetParam());
    const Entity attacker = world.Place(world.Hero(TeamType::Red, 0, 1));
    world.Place(Still(world.Hero(TeamType::Blue, 50, 2)));
    const Entity walker = world.Place(world.Hero(TeamType::Red, -500, 3));
    world.Give(attacker, Effect(type, 0.0f, 0.25f));  // 5 ticks
    world.Give(walker, Effect(type, 0.0f, 0.25f));
    const std::uint32_t before = world.GetBattle().RandomState();
    // Stops one tick short of the lifetime of 5. Three living units over four ticks make the 12
    // draws, so the controlled units draw just like the free one.
    world.Run(4);
    // One step per living unit per tick and nothing else: no attack, no move.
    EXPECT_EQ(DrawsBetween(before, world.GetBattle().RandomState()), 12) << static_cast<int>(type);
    EXPECT_TRUE(world.log.attackStarted.empty());
    EXPECT_EQ(world.X(walker), -500);
    ASSERT_EQ(world.Effects(attacker).size(), 1u);
    EXPECT_EQ(world.Effects(attacker)[0].elapsed, 4);
    world.Step();  // the 5th update ends the effect, and the unit acts in it
    EXPECT_TRUE(world.Effects(attacker).empty());
    EXPECT_EQ(world.log.attackStarted.size(), 1u);
  }
}

TEST_P(Effects, ASelfDestroyingUnitFallsWithoutADrawOrUpdate) {
  // Three ticks cover 0 to 2, and the step after them is tick 3, the one set here. The unit falls
  // in it without being updated, so both counts rise by 1, for the fixture's hero.
  ParameterComponent doomed = world.Hero(TeamType::Blue, 500, 7);
  doomed.selfDestroyTick = 3;
  const Entity entity = world.Place(doomed);
  world.Run(3);
  const std::uint32_t before = world.GetBattle().RandomState();
  const std::size_t updates = world.log.unitUpdated.size();
  world.Step();
  EXPECT_EQ(DrawsBetween(before, world.GetBattle().RandomState()), 1);  // the other unit only
  EXPECT_EQ(world.log.unitUpdated.size(), updates + 1);
  EXPECT_EQ(world.Hp(entity), 0);
  EXPECT_TRUE(world.Dead(entity));
  EXPECT_EQ(world.log.selfDestroyed, std::vector<Entity>{entity});
}

// ---- sleep ----

TEST_P(Effects, ASleepHealsEverySecondAndItsEndStunsEveryLivingEnemy) {
  // The sleep's value is the share of the maximum healed every 20 updates, 0.05 of 1000, which is
  // 50. Its value2 is the length of the stun dealt on waking: 1.5 seconds, or 30 ticks. A heal
  // lands in the tick after the update that made it, so the first check comes after 21 ticks.
  ParameterComponent sleeper = world.Get(unit);
  sleeper.hp = 500;
  world.Set(sleeper);
  const Entity enemy = world.Place(Still(world.Hero(TeamType::Blue, 800, 2)));
  ParameterComponent immune = Still(world.Hero(TeamType::Blue, 850, 3));
  immune.ccImmune = true;
  const Entity immuneEnemy = world.Place(immune);
  const Entity nexus = world.Place(world.Nexus(TeamType::Blue, 950));
  const Entity friendly = world.Place(Still(world.Hero(TeamType::Red, -300, 4)));
  StatusEffectData sleep = Effect(T::Sleep, 0.05f, 3.0f);
  sleep.value2 = 1.5f;
  world.Give(unit, sleep);

  world.Run(21);  // the 20th update schedules 50, healed in the next tick
  EXPECT_EQ(world.Hp(unit), 550);
  world.Run(39);  // the 40th heals again; the 60th removes the sleep
  EXPECT_EQ(world.Hp(unit), 600);
  EXPECT_TRUE(world.Effects(unit).empty());
  ASSERT_EQ(world.log.removed.size(), 1u);
  EXPECT_EQ(world.log.removed[0].data.type, T::Sleep);
  EXPECT_TRUE(world.Effects(enemy).empty());

  // The end of the sleep in the 60th tick only scheduled the stun, which is why the enemy was
  // still free a moment ago. It is dealt one tick later.
  world.Step();  // the wake-up
  ASSERT_EQ(Types(world.Effects(enemy)), std::vector<T>{T::Stun});
  EXPECT_EQ(world.Effects(enemy)[0].tick, 30);
  EXPECT_TRUE(world.Effects(immuneEnemy).empty());
  EXPECT_TRUE(world.Effects(nexus).empty());
  EXPECT_TRUE(world.Effects(friendly).empty());
}

// Left alone, the sleep would end after 20 updates; 35 ticks have run by the end, so a wake-up
// would have reached the enemy. The stun replaces the sleep without a removed event, and the one
// entry in the log is the stun's own end after 10 updates.
TEST_P(Effects, AStunOnASleeperEndsTheSleepWithoutWakeUp) {
  const Entity enemy = world.Place(Still(world.Hero(TeamType::Blue, 800, 2)));
  StatusEffectData sleep = Effect(T::Sleep, 0.05f, 1.0f);
  sleep.value2 = 1.5f;
  world.Give(unit, sleep);
  world.Run(5);
  world.Give(unit, Effect(T::Stun, 0.0f, 0.5f));
  world.Run(30);
  EXPECT_TRUE(world.log.removed.size() == 1u && world.log.removed[0].data.type == T::Stun);
  EXPECT_TRUE(world.Effects(enemy).empty());
}

// ---- global effects ----

TEST_P(Effects, AGlobalEffectActsOnlyInItsOwnTickAndOnlyWhileItsSourceExists) {
  // After two ticks the current tick is 2, so one entry is already past and the other is a tick
  // early. The first step runs tick 2 and leaves both; the second runs tick 3, applies the stun
  // and uses up its entry.
  const Entity enemy = world.Place(Still(world.Hero(TeamType::Blue, 800, 2)));
  world.Run(2);
  world.Schedule(GlobalStatusEffectComponent{unit, T::Stun, 1.0f, 1});  // past: stays, never acts
  world.Schedule(GlobalStatusEffectComponent{unit, T::Stun, 1.0f, 3});  // later: waits
  world.Step();
  EXPECT_TRUE(world.Effects(enemy).empty());
  EXPECT_EQ(world.System().GlobalStatusEffectGroup().Count(), 2u);
  world.Step();
  EXPECT_EQ(Types(world.Effects(enemy)), std::vector<T>{T::Stun});
  EXPECT_EQ(world.System().GlobalStatusEffectGroup().Count(), 1u);

  // The confusion is due in the very tick that the step runs, so only the missing source can hold
  // it back. The stun from before lasts 20 ticks and is still on the enemy.
  const Entity gone = world.Place(world.Hero(TeamType::Red, 100, 5));
  world.Schedule(GlobalStatusEffectComponent{gone, T::Confuse, 1.0f, world.Tick()});
  world.World().DestroyEntity(gone);
  world.Step();
  EXPECT_EQ(Types(world.Effects(enemy)), std::vector<T>{T::Stun});
}

// ---- temptation and team change ----

TEST_P(Effects, ATemptedUnitChangesTeamInTheNextTickForGoodAndFightsItsFormerSide) {
  // The two Blue heroes stand 70 apart, within the attack distance of 100, so the former ally is
  // in reach as soon as the side changes. The three steps run ticks 0, 1 and 2: the team is
  // unchanged in the first, changes in the second, and the new target shows after the third.
  ParameterComponent record = world.Hero(TeamType::Blue, 50, 2);
  record.attackDist = 100.0f;
  const Entity tempted = world.Place(record);
  const Entity former = world.Place(Still(world.Hero(TeamType::Blue, 120, 3)));
  world.Give(tempted, Effect(T::Temptation, 0.0f, 1.0f), false, unit);  // in tick 0
  world.Step();
  EXPECT_EQ(world.Get(tempted).team, TeamType::Blue);
  world.Step();
  EXPECT_EQ(world.Get(tempted).team, TeamType::Red);
  EXPECT_EQ(world.Get(tempted).orgDirection, 1.0f);
  EXPECT_EQ(world.log.teamChanged, std::vector<Entity>{tempted});
  world.Step();
  EXPECT_EQ(world.Get(tempted).target, former);
  // The temptation lasts 20 ticks and 33 have run after this call. Its end does not undo the team
  // change.
  world.Run(30);  // the temptation ran out; the side stays
  EXPECT_TRUE(world.Effects(tempted).empty());
  EXPECT_EQ(world.Get(tempted).team, TeamType::Red);
}

// The flag protects the team and not the buffer: the temptation is accepted and stored like any
// other effect, but no change of side follows.
TEST_P(Effects, AUnitThatCannotBeTemptedKeepsItsTeam) {
  ParameterComponent record = Still(world.Hero(TeamType::Blue, 500, 2));
  record.notBeTempted = true;
  const Entity loyal = world.Place(record);
  world.Give(loyal, Effect(T::Temptation, 0.0f, 1.0f), false, unit);
  world.Run(3);
  EXPECT_EQ(Types(world.Effects(loyal)), std::vector<T>{T::Temptation});
  EXPECT_EQ(world.Get(loyal).team, TeamType::Blue);
  EXPECT_TRUE(world.log.teamChanged.empty());
}

// After three ticks the current tick is 3. The change to Red was due in tick 1, so it stays in the
// group without acting. The one for tick 3 is used up but names the unit's present team, so no
// event is raised.
TEST_P(Effects, ATeamChangeOnlyActsInItsOwnTick) {
  const Entity blue = world.Place(Still(world.Hero(TeamType::Blue, 500, 2)));
  world.Run(3);
  world.Schedule(PostStatusEffectComponent{1, blue, PostStatusEffectComponent::Type::TeamChange, TeamType::Red});
  world.Schedule(PostStatusEffectComponent{3, blue, PostStatusEffectComponent::Type::TeamChange, TeamType::Blue});
  world.Step();
  EXPECT_EQ(world.Get(blue).team, TeamType::Blue);  // the change to its own team changes nothing
  EXPECT_EQ(world.System().PostStatusEffectGroup().Count(), 1u);
  EXPECT_TRUE(world.log.teamChanged.empty());
}

INSTANTIATE_TEST_SUITE_P(Views, Effects, ::testing::Bool(), ViewName);

// ---- reshaping ----

std::shared_ptr<BalanceData> BalanceWithForm(int type) {
  // The card list is replaced by this single form, so a lookup of another type, such as 999, finds
  // nothing. Half of the form's 2000 hp is what the transformation heals.
  CardData form = battle_test::MakeCard(type, CardCategory::Hero);
  form.hero.baseHp = 2000;
  return [&] {
    auto balance = CombatBalance();
    balance->cards = SharedList<CardData>(std::vector<CardData>{form});
    return balance;
  }();
}

class Reshaping : public ::testing::TestWithParam<bool> {
 protected:
  Reshaping() : world(GetParam(), BalanceWithForm(301)) {
    // The unit starts at 400 of 1000 hp, low enough for the first heal to count in full.
    ParameterComponent record = world.Hero(TeamType::Red, 120, 9);
    record.hp = 400;
    record.notMoving = true;
    unit = world.Place(record);
    growth = Effect(T::ReshapeAbility);
    growth.maxStackCount = 2;
    // In order: 0.1 added to the scale, 200 to the maximum hp, 20 to the attack, the share of 0.5
    // to heal, and the form to become once the stack is full.
    growth.reshapeAbility = {0.1f, 200, 20, 0.5f, 301};
  }
  // After the two ticks both the raise and its heal have landed, so the caller can compare final
  // values.
  void Grow() {
    world.Give(unit, growth, true);
    world.Run(2);
  }
  CombatWorld world;
  Entity unit;
  StatusEffectData growth;
};

// The share is taken of the maximum after the raise: half of 1200 is 600, then half of 1400 is
// 700, of which only 400 still fits.
TEST_P(Reshaping, EachStackRaisesTheUnitAndHealsAShareOfTheNewMaximum) {
  Grow();
  ParameterComponent grown = world.Get(unit);
  EXPECT_EQ(grown.maxHp, 1200);
  EXPECT_EQ(grown.attack, 120);
  EXPECT_FLOAT_EQ(grown.scale, 1.1f);
  EXPECT_EQ(grown.hp, 1000);  // 400 + 600
  Grow();
  grown = world.Get(unit);
  EXPECT_EQ(grown.maxHp, 1400);
  EXPECT_EQ(grown.hp, 1400);  // 1000 + 700, stopped at the maximum
}

// Two calls of Grow fill the stack of 2, so the third Give transforms the unit. No tick runs after
// it: the heal, the spawner and the fall are all checked right away.
TEST_P(Reshaping, AFullStackTransformsTheUnitWhereItStands) {
  Grow();
  Grow();
  const std::size_t heals = world.log.healed.size();
  world.Give(unit, growth, true);
  ASSERT_EQ(world.log.healed.size(), heals + 1);
  EXPECT_EQ(world.log.healed.back().amt, 1000);  // half of the new form's 2000
  EXPECT_EQ(world.log.healed.back().healer, Entity::Null);

  std::vector<SpawnerComponent> spawners;
  for (Entity entity : world.System().SpawnerGroup().Entities()) {
    spawners.push_back(world.World().Get<SpawnerComponent>(entity));
  }
  ASSERT_EQ(spawners.size(), 1u);
  const SpawnerComponent& spawner = spawners[0];
  // The new form is due one tick later, with the old unit's id and player and at its place. The
  // position is in world coordinates, so the expected 120 goes through WorldX to hold in both
  // views.
  EXPECT_EQ(spawner.tick, world.Tick() + 1);
  EXPECT_EQ(spawner.cardType, 301);
  EXPECT_EQ(spawner.id, 9);
  EXPECT_EQ(spawner.playerNo, 0);
  EXPECT_EQ(spawner.count, 1);
  EXPECT_TRUE(spawner.summoned && spawner.useSkill && spawner.useCustomPos);
  EXPECT_EQ(spawner.customPos.x, world.WorldX(120));
  // The old unit's 1400 hp and the heal of 1000 carry over in full. The sum of 2400 exceeds the
  // form's base hp of 2000 and is not cut down here.
  EXPECT_EQ(spawner.fixedHp, 1400 + 1000);

  // The old unit falls in the same call, marked as transformed. The third growth was never stored,
  // so two effects remain.
  const ParameterComponent old = world.Get(unit);
  EXPECT_TRUE(old.transformed);
  EXPECT_EQ(old.hp, 0);
  EXPECT_TRUE(world.Dead(unit));
  EXPECT_EQ(world.Effects(unit).size(), 2u);
}

// The unknown form is in every growth from the start, yet the first two still raise the unit to
// 1400. The third must leave it alive with no spawner, so that it is not lost without a successor.
TEST_P(Reshaping, AFullStackOfAFormTheDataLacksChangesNothing) {
  growth.reshapeAbility.transformType = 999;
  Grow();
  Grow();
  world.Give(unit, growth, true);
  EXPECT_TRUE(world.System().SpawnerGroup().IsEmpty());
  EXPECT_EQ(world.Hp(unit), 1400);
  EXPECT_FALSE(world.Dead(unit));
}

// The maximum stays at 1000, and the empty group shows that the request was discarded and does not
// wait for a later tick.
TEST_P(Reshaping, AReshapeOfADeadUnitIsDropped) {
  ParameterComponent dead = world.Get(unit);
  dead.hp = 0;
  world.Set(dead);
  Grow();
  EXPECT_EQ(world.Get(unit).maxHp, 1000);
  EXPECT_TRUE(world.System().ReshapeAbilityGroup().IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Views, Reshaping, ::testing::Bool(), ViewName);

}  // namespace
