/*
 * Checks which skill a unit starts and what starting it leaves behind, for skills triggered by a
 * usage such as OnDamage and for active casts. A skill exists twice: as SkillData on the hero card
 * and as a slot in the unit's buffer, which holds its cooldown, so tests must supply both.
 * UseSkill handles triggers, SelectSkill only picks an active skill and its primary target, and
 * UseActiveSkill picks and casts. Cooldowns, the caster's record and the skillStarted event can be
 * checked at once, while SkillHitComponents are deferred and need Playback first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkillTestSupport.h"
#include "battle/simulation/rules/SkillSelection.h"
#include "foundation/events/EventBus.h"

namespace {

using skill_test::DrawCounter;
using skill_test::SkillFixture;

// Cooldown is in seconds, so the default 2.0 is 20 ticks at the fixture's 10 ticks a second. The
// action list is empty because these tests stop at the scheduled hits and never carry them out.
SkillData Skill(int id, SkillUsage usage, TargetType target, float cooldown = 2.0f, int dist = 1000) {
  SkillData skill;
  skill.id = id;
  skill.usage = usage;
  skill.target = target;
  skill.dist = dist;
  skill.cooldown = cooldown;
  skill.actions = SharedList<SkillActionData>(std::vector<SkillActionData>{});
  return skill;
}

// Here the cooldown is not a duration but the battle tick from which the skill is ready again; 0
// is ready from the start.
SkillBufferData Slot(const SkillData& skill, int cooldown = 0, int animation = 0) {
  return SkillBufferData{skill.id, skill.usage, cooldown, animation};
}

// Collects skillStarted events for as long as it lives. The callback holds `this`, so it must not
// be copied or moved, and the list is declared first so that it outlives the subscription.
struct Recorded {
  std::vector<SkillUseEventData> started;
  EventSubscription subscription;

  explicit Recorded(EventBus& events)
      : subscription(events.skillStarted.Subscribe([this](const SkillUseEventData& data) { started.push_back(data); })) {}
};

// Returns a copy, so cooldowns changed later do not show in it; call it again after each use of a
// skill.
std::vector<SkillBufferData> Skills(SkillFixture& f, const ParameterComponent& unit) {
  const auto buffer = f.world().GetBuffer<SkillBufferData>(unit.owner);
  return {buffer.begin(), buffer.end()};
}

// ---- triggered skills ----

struct TriggerCase {
  std::string name;
  SkillUsage asked;
  SkillUsage slotUsage;
  int cooldown;
  int tick;
  // Places the enemy at 250 or 400 against a skill reach of 300.
  bool enemyInReach;
  bool started;
};

class TriggeredSkill : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(TriggeredSkill, StartsOnlyAReadySkillOfTheAskedUsageThatFindsATarget) {
  const TriggerCase& c = GetParam();
  const SkillData skill = Skill(7, c.slotUsage, TargetType::Enemy, 2.0f, 300);
  SkillFixture f({SkillFixture::HeroCard({skill})});
  Recorded recorded(f.events());
  ParameterComponent caster = f.Spawn(f.Unit(TeamType::Red, 0), {Slot(skill, c.cooldown)});
  const ParameterComponent enemy = f.Spawn(f.Unit(TeamType::Blue, c.enemyInReach ? 250 : 400));
  // Both ticks lie far beyond the tick of any case, so the caster is busy throughout. Set stores
  // them, which lets the record be compared as a whole afterwards.
  caster.actionAvailableTick = 500;
  caster.movableTick = 600;
  f.Set(caster);
  const DrawCounter draws(f.battle());

  EXPECT_EQ(f.system.Skills().UseSkill(c.tick, caster, c.asked), c.started);

  EXPECT_EQ(draws.Count(), 0);
  EXPECT_EQ(f.Get(caster), caster) << "a triggered skill never holds its caster";
  f.Playback();
  const std::vector<SkillHitComponent> hits = f.All<SkillHitComponent>();
  if (!c.started) {
    // A refused trigger must leave no trace: the cooldown stays, and neither a hit nor an event
    // appears.
    EXPECT_EQ(Skills(f, caster)[0].cooldown, c.cooldown);
    EXPECT_TRUE(hits.empty());
    EXPECT_TRUE(recorded.started.empty());
    return;
  }
  // The 2 s cooldown counts from the tick of use: used at 10, the skill is ready again at 30.
  EXPECT_EQ(Skills(f, caster)[0].cooldown, c.tick + 20);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].attacker, caster.owner);
  EXPECT_EQ(hits[0].primaryTargetPos, enemy.position);
  EXPECT_EQ(hits[0].skill, 7);
  // A triggered skill has no animation to wait for, so its single hit falls on the next tick.
  EXPECT_EQ(hits[0].tick, c.tick + 1);
  EXPECT_EQ(hits[0].hitNo, 0);
  ASSERT_EQ(recorded.started.size(), 1u);
  EXPECT_EQ(recorded.started[0].entity, caster.owner);
  EXPECT_EQ(recorded.started[0].skill, 7);
  // The event carries -1, not the slot's own animation number, which is 0 here.
  EXPECT_EQ(recorded.started[0].animation, -1);
}

// A skill is ready once the tick reaches its cooldown: 10 at tick 10 starts, 11 at tick 10 does
// not.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggeredSkill,
    ::testing::Values(TriggerCase{"ReadyOnItsCooldownTick", SkillUsage::OnDamage, SkillUsage::OnDamage, 10, 10, true, true},
                      TriggerCase{"OneTickEarly", SkillUsage::OnDamage, SkillUsage::OnDamage, 11, 10, true, false},
                      TriggerCase{"OtherUsageReady", SkillUsage::OnDamage, SkillUsage::OnDied, 0, 10, true, false},
                      TriggerCase{"NoTargetInReach", SkillUsage::OnKill, SkillUsage::OnKill, 0, 10, false, false},
                      TriggerCase{"EveryTick", SkillUsage::OnUpdate, SkillUsage::OnUpdate, 0, 3, true, true},
                      TriggerCase{"OnSpawn", SkillUsage::OnSpawn, SkillUsage::OnSpawn, 0, 0, true, true}),
    [](const auto& info) { return info.param.name; });

TEST(TriggeredSkill, TheFirstSkillThatFindsTargetsStartsAndOnlyThatOne) {
  const SkillData enemyAura = Skill(1, SkillUsage::OnDamage, TargetType::Enemy, 2.0f, 100);
  const SkillData selfHeal = Skill(2, SkillUsage::OnDamage, TargetType::Self);
  const SkillData selfGuard = Skill(3, SkillUsage::OnDamage, TargetType::Self);
  SkillFixture f({SkillFixture::HeroCard({enemyAura, selfHeal, selfGuard})});
  const ParameterComponent caster = f.Spawn(f.Unit(TeamType::Red, 0), {Slot(enemyAura), Slot(selfHeal), Slot(selfGuard)});
  // At 500 the enemy is outside the first skill's reach of 100, so that skill is ready but finds
  // nobody. The other two target the caster and would both succeed.
  f.Spawn(f.Unit(TeamType::Blue, 500));

  ASSERT_TRUE(f.system.Skills().UseSkill(4, caster, SkillUsage::OnDamage));

  const std::vector<SkillBufferData> skills = Skills(f, caster);
  EXPECT_EQ(skills[0].cooldown, 0) << "no target: passed over";
  EXPECT_EQ(skills[1].cooldown, 24);
  EXPECT_EQ(skills[2].cooldown, 0) << "only one skill starts";
  f.Playback();
  ASSERT_EQ(f.All<SkillHitComponent>().size(), 1u);
  EXPECT_EQ(f.All<SkillHitComponent>()[0].skill, 2);
}

TEST(TriggeredSkill, NoCooldownStartsAgainWithinTheSameTick) {
  const SkillData reflex = Skill(1, SkillUsage::OnDamage, TargetType::Self, 0.0f);
  SkillFixture f({SkillFixture::HeroCard({reflex})});
  const ParameterComponent caster = f.Spawn(f.Unit(TeamType::Red, 0), {Slot(reflex)});

  EXPECT_TRUE(f.system.Skills().UseSkill(9, caster, SkillUsage::OnDamage));
  // A cooldown of zero sets the slot to the current tick, 9, which already counts as ready, so the
  // second call in the same tick passes too and both hits are kept.
  EXPECT_EQ(Skills(f, caster)[0].cooldown, 9);
  EXPECT_TRUE(f.system.Skills().UseSkill(9, caster, SkillUsage::OnDamage));
  f.Playback();
  EXPECT_EQ(f.All<SkillHitComponent>().size(), 2u);
}

TEST(TriggeredSkill, ACooledDownReactionDoesNotFallBackOnAnotherUsage) {
  const SkillData onDamage = Skill(1, SkillUsage::OnDamage, TargetType::Self);
  const SkillData onDied = Skill(2, SkillUsage::OnDied, TargetType::Self);
  SkillFixture f({SkillFixture::HeroCard({onDamage, onDied})});
  // The OnDamage skill is cooling down until tick 50 while the OnDied skill is ready, so only the
  // usage filter can make the call fail.
  const ParameterComponent caster = f.Spawn(f.Unit(TeamType::Red, 0), {Slot(onDamage, 50), Slot(onDied)});

  EXPECT_FALSE(f.system.Skills().UseSkill(10, caster, SkillUsage::OnDamage));
  EXPECT_EQ(Skills(f, caster)[1].cooldown, 0);
  // Checked without a playback: a failed trigger must not even record a command.
  EXPECT_TRUE(f.system.DeferredCommands().IsEmpty());
}

TEST(TriggeredSkill, ADeathSkillFindsItsDyingCasterAndNoOtherSkillDoes) {
  const SkillData onDied = Skill(1, SkillUsage::OnDied, TargetType::Self);
  const SkillData onDamage = Skill(2, SkillUsage::OnDamage, TargetType::Self);
  SkillFixture f({SkillFixture::HeroCard({onDied, onDamage})});
  ParameterComponent caster = f.Unit(TeamType::Red, 0);
  // With no hit points left, even a Self skill finds no target unless its usage is OnDied. Both
  // slots are ready, so readiness does not decide the outcome.
  caster.hp = 0;
  caster = f.Spawn(caster, {Slot(onDied), Slot(onDamage)});

  EXPECT_FALSE(f.system.Skills().UseSkill(3, caster, SkillUsage::OnDamage));
  EXPECT_TRUE(f.system.Skills().UseSkill(3, caster, SkillUsage::OnDied));
}

// Triggers are not held back by the caster's business, by its being a nexus or by a summon cap.
TEST(TriggeredSkill, IgnoresWhatHoldsBackACast) {
  SkillData passive = Skill(1, SkillUsage::OnUpdate, TargetType::Self);
  // The one living summon made below already fills this cap.
  passive.maxSummonCount = 1;
  SkillFixture f({SkillFixture::HeroCard({passive})});
  ParameterComponent nexus = f.Nexus(TeamType::Red, 0);
  // Later than tick 5, so the nexus also counts as busy.
  nexus.actionAvailableTick = 1000;
  nexus = f.Spawn(nexus, {Slot(passive)});
  ParameterComponent summon = f.Unit(TeamType::Red, 10);
  summon.summoned = true;
  summon.master = nexus.owner;
  f.Spawn(summon);

  EXPECT_TRUE(f.system.Skills().UseSkill(5, nexus, SkillUsage::OnUpdate));
}

// ---- active skills ----

TEST(SelectSkill, TheEarlierReadySkillWinsWhateverItsTarget) {
  const SkillData strike = Skill(1, SkillUsage::Active, TargetType::Enemy, 5.0f, 200);
  const SkillData volley = Skill(2, SkillUsage::Active, TargetType::Enemy, 5.0f, 900);
  const SkillData aura = Skill(3, SkillUsage::OnUpdate, TargetType::Self);
  SkillFixture f({SkillFixture::HeroCard({aura, strike, volley})});
  const ParameterComponent caster = f.Spawn(f.Unit(TeamType::Red, 0), {Slot(aura), Slot(strike), Slot(volley)});
  // Spawned before the farther enemy and so given the lower id, which puts it first in the
  // volley's target list.
  const ParameterComponent second = f.Spawn(f.Unit(TeamType::Blue, 150));
  const ParameterComponent first = f.Spawn(f.Unit(TeamType::Blue, 800));
  const DrawCounter draws(f.battle());
  (void)first;

  ParameterComponent primary;
  // The result is an index into the unit's slots, not a skill id: slot 0 holds the aura, which is
  // not an active skill, and slot 1 the strike, which reaches 200 and so only the enemy at 150.
  EXPECT_EQ(SkillSelection(f.system).SelectSkill(0, caster.owner, primary), 1);
  EXPECT_EQ(primary, second);

  // Skill 1 cooling down: the volley reaches both and takes the first of its sorted list.
  f.world().GetBuffer<SkillBufferData>(caster.owner)[1].cooldown = 1;
  // Cleared so that the target of the previous call cannot pass for a new result.
  primary = ParameterComponent::Null;
  EXPECT_EQ(SkillSelection(f.system).SelectSkill(0, caster.owner, primary), 2);
  EXPECT_EQ(primary.owner, second.owner) << "sorted by id";

  f.world().GetBuffer<SkillBufferData>(caster.owner)[2].cooldown = 1;
  // With both active skills cooling down nothing is selected. The caster serves as a marker here
  // to show that the out parameter is written only on success.
  primary = f.Get(caster);
  EXPECT_EQ(SkillSelection(f.system).SelectSkill(0, caster.owner, primary), -1);
  EXPECT_EQ(primary, caster) << "left as handed in";
  EXPECT_EQ(draws.Count(), 0);
}

TEST(SelectSkill, AnActiveSkillAimsOnlyAtWhatTheCasterCouldAttack) {
  const SkillData strike = Skill(1, SkillUsage::Active, TargetType::Enemy, 5.0f, 300);
  const SkillData reaction = Skill(2, SkillUsage::OnDamage, TargetType::Enemy, 5.0f, 300);
  SkillFixture f({SkillFixture::HeroCard({strike, reaction})});
  const ParameterComponent caster = f.Spawn(f.Unit(TeamType::Red, 0), {Slot(strike), Slot(reaction)});
  const ParameterComponent hidden = f.Spawn(f.Unit(TeamType::Blue, 100));
  // The enemy stands well within the reach of 300, so stealth alone hides it from the active
  // skill; the triggered skill with the same reach still finds it.
  f.world().GetBuffer<StatusEffectData>(hidden.owner).Add(StatusEffectData{1, StatusEffectType::Stealth});

  ParameterComponent primary;
  EXPECT_EQ(SkillSelection(f.system).SelectSkill(0, caster.owner, primary), -1);
  EXPECT_TRUE(f.system.Skills().UseSkill(0, caster, SkillUsage::OnDamage));
}

struct SummonCapCase {
  std::string name;
  int living;
  int dead;
  int ofAnotherMaster;
  // 0 is the capped summon skill, 1 the skill after it.
  int expectedIndex;
};

class SummonCap : public ::testing::TestWithParam<SummonCapCase> {};

TEST_P(SummonCap, ACappedSummonSkillGivesWayToTheNext) {
  const SummonCapCase& c = GetParam();
  SkillData raise = Skill(1, SkillUsage::Active, TargetType::Self);
  // Both skills target the caster itself and are ready, so only this cap can move the choice from
  // slot 0 to slot 1.
  raise.maxSummonCount = 2;
  const SkillData strike = Skill(2, SkillUsage::Active, TargetType::Self);
  SkillFixture f({SkillFixture::HeroCard({raise, strike})});
  const ParameterComponent caster = f.Spawn(f.Unit(TeamType::Red, 0), {Slot(raise), Slot(strike)});
  const ParameterComponent other = f.Spawn(f.Unit(TeamType::Red, 0));
  auto summon = [&](ecs::Entity master, bool dead) {
    ParameterComponent unit = f.Unit(TeamType::Red, 50);
    unit.summoned = true;
    unit.master = master;
    unit = f.Spawn(unit);
    // The unit stays in the world with its full 100 hit points; the tag alone takes it out of the
    // count.
    if (dead) f.world().Add(unit.owner, DeadTag{});
  };
  for (int i = 0; i < c.living; ++i) summon(caster.owner, false);
  for (int i = 0; i < c.dead; ++i) summon(caster.owner, true);
  for (int i = 0; i < c.ofAnotherMaster; ++i) summon(other.owner, false);

  ParameterComponent primary;
  EXPECT_EQ(SkillSelection(f.system).SelectSkill(0, caster.owner, primary), c.expectedIndex);
}

// Two living summons reach the cap of 2 and slot 1 is chosen. One living and one dead count as
// one, and three summons of another master as none, so slot 0 is kept.
INSTANTIATE_TEST_SUITE_P(Cases, SummonCap,
                         ::testing::Values(SummonCapCase{"BelowTheCap", 1, 0, 0, 0},
                                           SummonCapCase{"AtTheCap", 2, 0, 0, 1},
                                           SummonCapCase{"ADeadSummonNoLongerCounts", 1, 1, 0, 0},
                                           SummonCapCase{"OthersSummonsDoNotCount", 0, 0, 3, 0}),
                         [](const auto& info) { return info.param.name; });

struct CastCase {
  std::string name;
  int index;  // the skill cast
  // Selects which hit moments of the caster are used. It is unrelated to the animation number in
  // the slot, which is only reported in the event.
  HitEventType animation;
};

class ActiveCast : public ::testing::TestWithParam<CastCase> {};

// The caster's hit moments mix three animations, so the cast has to pick out those of its own. The
// first skill plays Skill1 and hits at tick 42; the second plays Skill2 and hits at 46, 52 and 58.
// The choice follows the skill's place in the list, not which one is ready first: the second still
// plays Skill2 while the first cools down.
TEST_P(ActiveCast, SchedulesOneHitPerHitMomentOfItsAnimation) {
  const CastCase& c = GetParam();
  const SkillData first = Skill(11, SkillUsage::Active, TargetType::Enemy, 3.0f, 500);
  const SkillData second = Skill(12, SkillUsage::Active, TargetType::Enemy, 4.0f, 500);
  SkillFixture f({SkillFixture::HeroCard({first, second})});
  Recorded recorded(f.events());
  const int tick = 40;
  // The skill before the cast one is cooling down.
  const ParameterComponent caster =
      f.Spawn(f.Unit(TeamType::Red, 0), {Slot(first, c.index == 0 ? 0 : tick + 1, 5), Slot(second, 0, 6)},
              {{HitEventType::Attack1, 3}, {HitEventType::Skill2, 6}, {HitEventType::Skill1, 2},
               {HitEventType::Skill2, 12}, {HitEventType::Skill2, 18}});
  const ParameterComponent target = f.Spawn(f.Unit(TeamType::Blue, 300));
  const DrawCounter draws(f.battle());

  ASSERT_TRUE(SkillSelection(f.system).UseActiveSkill(tick, caster.owner));

  const ParameterComponent after = f.Get(caster);
  EXPECT_EQ(after.actionAvailableTick, tick + 10) << "skill delay 1 s";
  EXPECT_EQ(after.movableTick, tick + 5) << "move delay 0.5 s";
  // Cooldowns of 3 s and 4 s from tick 40 end at 70 and 80.
  EXPECT_EQ(Skills(f, caster)[c.index].cooldown, tick + (c.index == 0 ? 30 : 40));
  EXPECT_EQ(draws.Count(), 0);

  f.Playback();
  std::vector<SkillHitComponent> hits = f.All<SkillHitComponent>();
  const std::vector<int> offsets = c.animation == HitEventType::Skill1 ? std::vector<int>{2} : std::vector<int>{6, 12, 18};
  ASSERT_EQ(hits.size(), offsets.size());
  for (std::size_t i = 0; i < hits.size(); ++i) {
    EXPECT_EQ(hits[i].attacker, caster.owner);
    EXPECT_EQ(hits[i].skill, c.index == 0 ? 11 : 12);
    EXPECT_EQ(hits[i].tick, tick + offsets[i]);
    // Hits are numbered from 0 in the order of their moments, and all of them aim at where the
    // target stood when the cast began.
    EXPECT_EQ(hits[i].hitNo, static_cast<int>(i));
    EXPECT_EQ(hits[i].primaryTargetPos, target.position);
  }
  ASSERT_EQ(recorded.started.size(), 1u);
  EXPECT_EQ(recorded.started[0].skill, c.index == 0 ? 11 : 12);
  EXPECT_EQ(recorded.started[0].animation, c.index == 0 ? 5 : 6);
}

INSTANTIATE_TEST_SUITE_P(Cases, ActiveCast,
                         ::testing::Values(CastCase{"FirstSkillPlaysSkill1", 0, HitEventType::Skill1},
                                           CastCase{"LaterSkillPlaysSkill2", 1, HitEventType::Skill2}),
                         [](const auto& info) { return info.param.name; });

TEST(ActiveCast, TheNextCastWaitsForTheSkillDelay) {
  const SkillData quick = Skill(1, SkillUsage::Active, TargetType::Self, 0.0f);
  SkillFixture f({SkillFixture::HeroCard({quick})});
  const ParameterComponent caster = f.Spawn(f.Unit(TeamType::Red, 0), {Slot(quick)}, {{HitEventType::Skill1, 1}});

  EXPECT_TRUE(SkillSelection(f.system).UseActiveSkill(20, caster.owner));
  // The skill has no cooldown of its own, so only the caster's delay of 1 s holds it back: cast at
  // 20, refused at 29, allowed at 30.
  EXPECT_FALSE(SkillSelection(f.system).UseActiveSkill(29, caster.owner));
  EXPECT_TRUE(SkillSelection(f.system).UseActiveSkill(30, caster.owner));
}

TEST(ActiveCast, WithoutHitMomentsTheSkillIsStillSpent) {
  const SkillData quake = Skill(1, SkillUsage::Active, TargetType::Self, 6.0f);
  SkillFixture f({SkillFixture::HeroCard({quake})});
  Recorded recorded(f.events());
  // The only active skill plays Skill1, but the unit has a hit moment for Skill2 alone. The cast
  // still counts: the cooldown runs to 7 + 60 = 67, the delay to 17 and the event is sent, only
  // without a hit.
  const ParameterComponent caster = f.Spawn(f.Unit(TeamType::Red, 0), {Slot(quake)}, {{HitEventType::Skill2, 4}});

  EXPECT_TRUE(SkillSelection(f.system).UseActiveSkill(7, caster.owner));

  EXPECT_EQ(Skills(f, caster)[0].cooldown, 67);
  EXPECT_EQ(f.Get(caster).actionAvailableTick, 17);
  f.Playback();
  EXPECT_TRUE(f.All<SkillHitComponent>().empty());
  EXPECT_EQ(recorded.started.size(), 1u);
}

// The three units share the card and the hit moments, and the skill targets its caster, so each is
// refused for its own reason alone. The plain unit shows that the slots in its buffer count, not
// the skills on its card.
TEST(ActiveCast, NothingIsCastByANexusABusyUnitOrAUnitWithoutSkills) {
  const SkillData strike = Skill(1, SkillUsage::Active, TargetType::Self);
  SkillFixture f({SkillFixture::HeroCard({strike})});
  const std::vector<HitEventBufferElement> hits{{HitEventType::Skill1, 1}};
  const ParameterComponent nexus = f.Spawn(f.Nexus(TeamType::Red, 0), {Slot(strike)}, hits);
  ParameterComponent busy = f.Unit(TeamType::Red, 0);
  busy.actionAvailableTick = 11;
  busy = f.Spawn(busy, {Slot(strike)}, hits);
  const ParameterComponent plain = f.Spawn(f.Unit(TeamType::Red, 0), {}, hits);

  for (const ParameterComponent& unit : {nexus, busy, plain}) {
    EXPECT_FALSE(SkillSelection(f.system).UseActiveSkill(10, unit.owner));
    // A refused cast must not start any delay, so the stored record has to equal the one returned
    // by Spawn.
    EXPECT_EQ(f.Get(unit), unit);
  }
  // The same unit casts as soon as the tick reaches its actionAvailableTick of 11, so the earlier
  // refusal came from being busy.
  EXPECT_TRUE(SkillSelection(f.system).UseActiveSkill(11, busy.owner));
}

}  // namespace
