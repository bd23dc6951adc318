/*
 * Raises battle events by hand and checks what CharacterFxSystem shows for them. Events are
 * handled inside Raise, so most tests read the result at once. It comes in two forms: requests,
 * which are FxSpawnerComponent entities waiting for a tick, and effects already on screen, which
 * carry an FxComponent. Following a body and dropping marks or shields happen in a later frame, so
 * those checks first step the harness. A character's effect set must be edited before its unit is
 * made, and loops over cases clear the world between rounds because they share it.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EffectsFixture.h"
#include "battle/presentation/effects/CharacterFxSystem.h"
#include "battle/simulation/ProjectileEventData.h"
#include "battle/simulation/components/ShieldFxComponent.h"
#include "battle/simulation/components/StatusEffectFxComponent.h"
#include "foundation/events/BattleEventData.h"
#include "platform/anim/Tweens.h"

namespace presentation_test {
namespace {

using FxEvent = CharacterFxData::Event;
using Type = FxEvent::Type;
using Attach = FxEvent::AttachTarget;

// The defaults describe an effect without delay or offset on the acting unit itself. Skill 0 means
// any skill, so an entry that leaves it out is not tied to one.
FxEvent Entry(Type type, const char* templ, Attach attach = Attach::Self, int skill = 0, float delay = 0.0f,
              eng::Vector3 offset = {}) {
  FxEvent entry;
  entry.type = type;
  entry.templ = TemplateRef(templ);
  entry.attachTarget = attach;
  entry.skill = skill;
  entry.delay = delay;
  entry.offset = offset;
  return entry;
}

class CharacterFxSystemTest : public EffectsTest {
 protected:
  // The base class has to run first: it prepares the context that is dereferenced here and adds
  // the system that turns requests into effects.
  void SetUp() override {
    EffectsTest::SetUp();
    World().AddSystem<CharacterFxSystem>(ecs::UpdateGroup::Normal, *context);
  }

  // The Swordsman's effect set from now on, for units made after the call.
  void EditSwordsman(const std::function<void(CharacterFxData&)>& edit) {
    // Taken by reference because the table's pointer itself is replaced below, not the data behind
    // it.
    for (std::shared_ptr<const CharacterFxData>& entry : Table().characters) {
      if (!entry || entry->target.Name() != "Swordsman") continue;
      // Units made earlier may still hold the old set, so it is copied and swapped rather than
      // changed in place. The glow test relies on this: a unit made before the second edit keeps
      // its empty spawn.
      auto changed = std::make_shared<CharacterFxData>(*entry);
      edit(*changed);
      entry = changed;
      return;
    }
    // FAIL leaves this function alone, so the calling test runs on with the table unchanged and
    // its later checks fail too.
    FAIL() << "the table has no Swordsman";
  }
  // The lambda moves the list out of the parameter. That works because EditSwordsman returns after
  // the first match and so calls it at most once.
  void SetEvents(std::vector<FxEvent> events) {
    EditSwordsman([&](CharacterFxData& data) { data.events = SharedList<FxEvent>(std::move(events)); });
  }

  std::vector<std::string> RequestedNames() {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < Requests().size(); ++i) names.push_back(RequestAt(i).templateName);
    return names;
  }
  // The object a request follows; null for none.
  static eng::GameObject* Followed(const FxSpawnerComponent& request) {
    // The request holds its target weakly, so lock() gives an empty pointer when no target was set
    // or it no longer exists.
    return SceneObjectLink::ObjectOf(request.target.lock().get());
  }
  // Effects hang on the body transform inside the view, not on the view's root, so expectations
  // about followed objects compare with this one.
  eng::GameObject* BodyObject(ecs::Entity unit) { return &View(unit).Body()->GetGameObject(); }

  std::vector<ecs::Entity> Marks() {
    const ecs::Snapshot marks = World().CreateQuery(ecs::With<StatusEffectFxComponent>{}).Entities();
    return {marks.begin(), marks.end()};
  }
  std::vector<ecs::Entity> Shields() {
    const ecs::Snapshot shields = World().CreateQuery(ecs::With<ShieldFxComponent>{}).Entities();
    return {shields.begin(), shields.end()};
  }
  // Writes the record into the unit's buffer but raises nothing. A mark lives as long as its
  // record stays there, so the record must exist before statusEffectAdded is raised and a frame
  // runs. The id tells apart two effects of the same type.
  StatusEffectData Effect(ecs::Entity unit, StatusEffectType type, int id) {
    StatusEffectData effect;
    effect.id = id;
    effect.type = type;
    World().GetBuffer<StatusEffectData>(unit).Add(effect);
    return effect;
  }
};

// RunTick raises tickIncreased before the events, so a request made during tick 10 has missed that
// tick's turn. Even with no delay it gets spawnTick 10 + 0 + 1 = 11.
TEST_F(CharacterFxSystemTest, AnEntryShowsAtTheNextTickFollowsTheBodyAndEndsTwoSecondsLater) {
  SetEvents({Entry(Type::AttackStart, kFxA, Attach::Self, 0, 0.0f, {0.5f, 1.0f, 0.0f})});
  const ecs::Entity unit = MakeUnit({2.0f, 0.0f, 0.0f});
  RunTick(10, [&] { Events().attackStarted.Raise({unit}); });
  EXPECT_TRUE(Shown().empty()) << "not during the tick that raised it";
  ASSERT_EQ(Requests().size(), 1u);
  EXPECT_EQ(RequestAt(0).spawnTick, 11);

  RunTick(11);
  ASSERT_EQ(ShownNames(), std::vector<std::string>{kFxA});
  const ecs::Entity shown = Shown().front();
  EXPECT_EQ(Wrapper(shown)->GetTransform().Position(), BodyPosition(unit) + eng::Vector3(0.5f, 1.0f, 0.0f));
  // The view moves and its body goes along. The effect has to be at the new place plus the same
  // offset after one frame, without a new tick.
  View(unit).GetTransform().SetPosition({4.0f, 0.0f, 0.0f});
  harness->Step();
  EXPECT_EQ(Wrapper(shown)->GetTransform().Position(), BodyPosition(unit) + eng::Vector3(0.5f, 1.0f, 0.0f));

  // The two seconds count from tick 11, when the effect appeared, not from the event at tick 10.
  // At 20 ticks a second, for example, the end is 11 + 40 = 51: still shown at 50, gone at 51. The
  // jump over the ticks between shows that the end is compared with the current tick, not counted
  // down per call.
  const int end = 11 + context->TimeToTick(2.0f);
  RunTick(end - 1);
  EXPECT_EQ(Shown().size(), 1u);
  RunTick(end);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(CharacterFxSystemTest, TheActingUnitsFacingAndDelayApplyAlsoToEffectsOnItsTarget) {
  SetEvents({Entry(Type::AttackHit, kFxA, Attach::Self, 0, 0.5f), Entry(Type::AttackHit, kFxB, Attach::Target)});
  const ecs::Entity attacker = MakeUnit({0.0f, 0.0f, 0.0f});
  const ecs::Entity target = MakeUnit({3.0f, 0.0f, 0.0f});
  // The target keeps the +1 that MakeUnit gave it, so an inverse flag on both requests can come
  // from the attacker alone.
  Change(attacker, [](ParameterComponent& p) { p.orgDirection = -1.0f; });
  GetBattle().SetTick(20);
  Events().attackHited.Raise({attacker, target, 0});

  ASSERT_EQ(RequestedNames(), (std::vector<std::string>{kFxA, kFxB}));
  const FxSpawnerComponent self = RequestAt(0);
  const FxSpawnerComponent onTarget = RequestAt(1);
  EXPECT_EQ(Followed(self), BodyObject(attacker));
  EXPECT_EQ(Followed(onTarget), BodyObject(target));
  EXPECT_TRUE(self.inverse);
  EXPECT_TRUE(onTarget.inverse) << "the attacker's facing, not the target's";
  // The delay is turned into ticks and added to the usual one-tick wait. At 20 ticks a second this
  // is 20 + 10 + 1 = 31, while the entry without delay is due at 21.
  EXPECT_EQ(self.spawnTick, 20 + context->TimeToTick(0.5f) + 1);
  EXPECT_EQ(onTarget.spawnTick, 21);
  // The keep time does not include the delay, so a late effect stays as long as a prompt one.
  EXPECT_EQ(self.keepTime, context->TimeToTick(2.0f));
}

TEST_F(CharacterFxSystemTest, SkillEntriesBelongToTheirSkillOrToAllAndOtherKindsIgnoreTheField) {
  // Entry one wants skill 2, entry two takes any skill, and the attack entry carries a 5 that must
  // not matter, because an attack start has no skill to compare it with.
  SetEvents({Entry(Type::SkillStart, kFxA, Attach::Self, 2), Entry(Type::SkillStart, kFxB, Attach::Self, 0),
             Entry(Type::AttackStart, kFxTurned, Attach::Self, 5)});
  const ecs::Entity unit = MakeUnit({0.0f, 0.0f, 0.0f});
  struct Case {
    const char* name;
    std::function<void()> raise;
    std::vector<std::string> expected;
  };
  // Skill 2 matches both skill entries, and they come in the order of the list. The last case
  // carries skill 2 as well but expects nothing, since the entries are for a skill's start and not
  // its hit.
  const std::vector<Case> cases = {
      {"skill 1", [&] { Events().skillStarted.Raise({unit, 1, -1}); }, {kFxB}},
      {"skill 2", [&] { Events().skillStarted.Raise({unit, 2, -1}); }, {kFxA, kFxB}},
      {"an attack", [&] { Events().attackStarted.Raise({unit}); }, {kFxTurned}},
      {"a skill hit is another kind", [&] { Events().skillHited.Raise({unit, unit, 2}); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.raise();
    EXPECT_EQ(RequestedNames(), c.expected);
    ClearShown();
  }
}

// Gives each event kind the same three entries, Self, Target and an unknown attach value, so the
// number of requests tells which of them were accepted.
TEST_F(CharacterFxSystemTest, TargetEntriesShowOnlyWhereTheEventHasALivingSecondUnit) {
  std::vector<FxEvent> events;
  for (Type type : {Type::Die, Type::AttackStart, Type::SkillStart, Type::SkillHitProcess, Type::AttackHit,
                    Type::SkillHit, Type::SelfDestruct}) {
    events.push_back(Entry(type, kFxA, Attach::Self));
    events.push_back(Entry(type, kFxB, Attach::Target));
    FxEvent unknown = Entry(type, kFxTurned);
    // A value that is neither Self nor Target. It must be skipped without disturbing its
    // neighbours, so no case below counts it.
    unknown.attachTarget = static_cast<Attach>(7);
    events.push_back(unknown);
  }
  SetEvents(events);
  const ecs::Entity unit = MakeUnit({0.0f, 0.0f, 0.0f});
  const ecs::Entity target = MakeUnit({2.0f, 0.0f, 0.0f});
  const ecs::Entity gone = MakeUnit({4.0f, 0.0f, 0.0f});
  World().DestroyEntity(gone);

  struct Case {
    const char* name;
    std::function<void()> raise;
    eng::GameObject* targetFollows;  // null: the Target entry shows nothing
  };
  // A processed skill hit names a second unit, yet its Target entry stays silent. A
  // self-destruction names one unit, which then serves as its own target. When the target is gone,
  // the attacker's own entry still shows.
  const std::vector<Case> cases = {
      {"death", [&] { Events().unitDied.Raise({unit}); }, nullptr},
      {"attack start", [&] { Events().attackStarted.Raise({unit}); }, nullptr},
      {"skill start", [&] { Events().skillStarted.Raise({unit, 1, -1}); }, nullptr},
      {"skill hit process", [&] { Events().skillHitProcessed.Raise({unit, target, 1}); }, nullptr},
      {"attack hit", [&] { Events().attackHited.Raise({unit, target, 0}); }, BodyObject(target)},
      {"skill hit", [&] { Events().skillHited.Raise({unit, target, 1}); }, BodyObject(target)},
      {"attack hit on a gone unit", [&] { Events().attackHited.Raise({unit, gone, 0}); }, nullptr},
      {"self-destruction", [&] { Events().selfDestructed.Raise({unit}); }, BodyObject(unit)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.raise();
    const std::size_t expected = c.targetFollows ? 2u : 1u;
    // Has to stop the test on a mismatch, because RequestAt(1) below would throw if there were
    // just one request. Self entries come first in the list, so index 0 is the acting unit's.
    ASSERT_EQ(Requests().size(), expected);
    EXPECT_EQ(RequestAt(0).templateName, kFxA);
    EXPECT_EQ(Followed(RequestAt(0)), BodyObject(unit));
    if (c.targetFollows) {
      EXPECT_EQ(Followed(RequestAt(1)), c.targetFollows);
    }
    ClearShown();
  }
}

// Fixes the order of the choices. A zero amount or an unknown kind gives no spark, a spell keeps
// its own spark whoever cast it, a nexus replaces the melee or ranged spark with that of its side,
// and the damage kind decides the rest, also when the attacker no longer exists.
TEST_F(CharacterFxSystemTest, TheHitSparkFollowsTheHitsKindAndTheAttacker) {
  const HitFxData& hit = Table().hit;
  const ecs::Entity hero = MakeUnit({0.0f, 0.0f, 0.0f});
  const ecs::Entity leftNexus = MakeUnit({-8.0f, 0.0f, 0.0f}, UnitType::Nexus, SideType::Left);
  const ecs::Entity rightNexus = MakeUnit({8.0f, 0.0f, 0.0f}, UnitType::Nexus, SideType::Right);
  const ecs::Entity target = MakeUnit({2.0f, 0.0f, 0.0f});
  const ecs::Entity gone = MakeUnit({4.0f, 0.0f, 0.0f});
  World().DestroyEntity(gone);

  struct Case {
    const char* name;
    DamageType type;
    ecs::Entity attacker;
    int amt;
    std::string expected;  // empty: no spark
  };
  const std::vector<Case> cases = {
      {"melee", DamageType::Melee, hero, 10, hit.melee.Name()},
      {"ranged", DamageType::Ranged, hero, 10, hit.ranged.Name()},
      {"a spell, even from a nexus", DamageType::Spell, rightNexus, 10, hit.spell.Name()},
      {"the left nexus", DamageType::Ranged, leftNexus, 10, hit.leftNexus.Name()},
      {"the right nexus", DamageType::Melee, rightNexus, 10, hit.rightNexus.Name()},
      {"an attacker already gone", DamageType::Ranged, gone, 10, hit.ranged.Name()},
      {"an unknown kind", static_cast<DamageType>(7), hero, 10, ""},
      {"evaded", DamageType::Melee, hero, 0, ""},
  };
  // The tick is set without running a frame. Sparks appear inside Raise and take their end from
  // this tick: 30 + 20 = 50 at 20 ticks a second.
  GetBattle().SetTick(30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DamagedEventData damaged;
    damaged.type = c.type;
    damaged.attacker = c.attacker;
    damaged.target = target;
    damaged.amt = c.amt;
    Events().damaged.Raise(damaged);
    if (c.expected.empty()) {
      EXPECT_TRUE(Shown().empty());
    } else {
      ASSERT_EQ(ShownNames(), std::vector<std::string>{c.expected});
      EXPECT_EQ(World().GetManaged<FxComponent>(Shown().front())->endTick, 30 + context->TimeToTick(1.0f));
    }
    ClearShown();
  }
  DamagedEventData onGone;
  onGone.attacker = hero;
  onGone.target = gone;
  // A positive amount, so that the missing spark is due to the gone target and not to the rule for
  // evaded hits.
  onGone.amt = 5;
  Events().damaged.Raise(onGone);
  EXPECT_TRUE(Shown().empty()) << "a gone target gets no spark";
}

TEST_F(CharacterFxSystemTest, TheSparkSitsOnTheDamageBoneAndTurnsForATargetFacingPositiveX) {
  Table().hit.melee = TemplateRef(kFxTurned);
  Table().hit.offset = {0.3f, 0.5f, 0.0f};
  const ecs::Entity attacker = MakeUnit({0.0f, 0.0f, 0.0f});
  const ecs::Entity target = MakeUnit({2.0f, 0.0f, 0.0f});
  for (float facing : {1.0f, -1.0f}) {
    SCOPED_TRACE(facing);
    // The spark reads the facing from the view's x scale. The unit record's orgDirection stays 1
    // in both rounds, so it cannot be what turns the spark.
    View(target).GetTransform().SetLocalScale({facing, 1.0f, 1.0f});
    Events().damaged.Raise({DamageType::Melee, attacker, target, 10, 90, 0, false, false});
    ASSERT_EQ(Shown().size(), 1u);
    const eng::Transform& spark = Wrapper(Shown().front())->GetTransform();
    // The template brings its own turn of 30 degrees, which must be kept. Facing +x, the half turn
    // is added to it, 30 - 180 = -150, and the x offset flips from 0.3 to -0.3. Facing -x leaves
    // both as they are.
    const float turn = facing > 0.0f ? 30.0f - 180.0f : 30.0f;
    EXPECT_NEAR(eng::Quaternion::Angle(spark.LocalRotation(), eng::Quaternion::Euler(0.0f, turn, 0.0f)), 0.0f, 0.01f);
    const eng::Vector3 offset{facing > 0.0f ? -0.3f : 0.3f, 0.5f, 0.0f};
    EXPECT_EQ(spark.Position(), View(target).FindBonePosition("damage") + offset);
    // Must be a copy, since spark refers to the live transform and would otherwise be compared
    // with itself after the step.
    const eng::Vector3 landed = spark.Position();
    View(target).GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    harness->Step();
    EXPECT_EQ(spark.Position(), landed) << "stays where the hit landed";
    View(target).GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
    ClearShown();
  }
}

TEST_F(CharacterFxSystemTest, SpawnHealAndReviveGlowsFollowTheBody) {
  const CommonFxData spawn = Table().spawn;
  const CommonFxData heal = Table().heal;
  const CommonFxData revive = Table().revive;
  // The first unit is made while the set has no spawn effect and falls back to the table's. The
  // second, made after the next edit, uses its own template but still takes the table's offset.
  EditSwordsman([](CharacterFxData& data) { data.spawn = TemplateRef(); });
  const ecs::Entity plain = MakeUnit({0.0f, 0.0f, 0.0f});
  EditSwordsman([](CharacterFxData& data) { data.spawn = TemplateRef(kFxA); });
  const ecs::Entity own = MakeUnit({2.0f, 0.0f, 0.0f});

  struct Case {
    const char* name;
    std::function<void()> raise;
    std::string templ;
    eng::Vector3 offset;
    ecs::Entity follows;
  };
  const std::vector<Case> cases = {
      {"the table's spawn", [&] { Events().unitSpawned.Raise({plain}); }, spawn.templ.Name(), spawn.offset, plain},
      {"the character's own spawn", [&] { Events().unitSpawned.Raise({own}); }, kFxA, spawn.offset, own},
      {"a heal", [&] { Events().healed.Raise({own, plain, 10, 100}); }, heal.templ.Name(), heal.offset, plain},
      {"a revival", [&] { Events().revived.Raise({own}); }, revive.templ.Name(), revive.offset, own},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.raise();
    ASSERT_EQ(Requests().size(), 1u);
    const FxSpawnerComponent request = RequestAt(0);
    EXPECT_EQ(request.templateName, c.templ);
    EXPECT_EQ(request.position, c.offset);
    EXPECT_EQ(Followed(request), BodyObject(c.follows));
    EXPECT_FALSE(request.inverse);
    // These glows expect 0 here, where requests from a character's entries carry the current tick
    // plus delay plus one.
    EXPECT_EQ(request.spawnTick, 0);
    EXPECT_EQ(request.keepTime, context->TimeToTick(2.0f));
    ClearShown();
  }
}

TEST_F(CharacterFxSystemTest, AProjectileExplodesWithTheShootersChosenExplosion) {
  EditSwordsman([](CharacterFxData& data) {
    data.projectile = {};
    data.projectile.body = TemplateRef(kFxA);
    // Copied before the explosions are filled in, so the plain attack's projectile keeps a body
    // and no explosion.
    data.skillProjectile = data.projectile;
    data.skillProjectile.explosion = TemplateRef(kFxA);
    data.skillProjectile.explosion2 = TemplateRef(kFxB);
  });
  const ecs::Entity shooter = MakeUnit({0.0f, 0.0f, 0.0f});
  GetBattle().SetTick(40);
  ProjectileEventData exploded;
  exploded.shooter = shooter;
  exploded.pos = {300, 50, 0};
  exploded.skill = 1;
  // With both explosions set, index 1 must pick explosion2, hence kFxB below. The position is in
  // simulation units, 100 to a world unit: 300 and 50 become 3.0 and 0.5.
  exploded.projectileIndex = 1;
  Events().projectileExploded.Raise(exploded);
  ASSERT_EQ(ShownNames(), std::vector<std::string>{kFxB});
  EXPECT_EQ(Wrapper(Shown().front())->GetTransform().Position(), eng::Vector3(3.0f, 0.5f, 0.0f));
  EXPECT_EQ(World().GetManaged<FxComponent>(Shown().front())->endTick, 40 + context->TimeToTick(2.0f));
  ClearShown();

  exploded.skill = 0;  // the plain attack's projectile has no explosion
  Events().projectileExploded.Raise(exploded);
  EXPECT_TRUE(Shown().empty());
  // Back to the skill that did explode above, which leaves the missing shooter as the one reason
  // for showing nothing.
  exploded.skill = 1;
  World().DestroyEntity(shooter);
  Events().projectileExploded.Raise(exploded);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(CharacterFxSystemTest, EveryStatusEffectHasAMarkThatLastsAsLongAsTheEffect) {
  const ecs::Entity unit = MakeUnit({0.0f, 0.0f, 0.0f});
  eng::Transform& body = *View(unit).Body();
  const StatusEffectFxData stunMark = Table().Find(StatusEffectType::Stun);
  const StatusEffectData first = Effect(unit, StatusEffectType::Stun, 1);
  const StatusEffectData second = Effect(unit, StatusEffectType::Stun, 2);
  Events().statusEffectAdded.Raise({unit, first});
  Events().statusEffectAdded.Raise({unit, second});
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{stunMark.templ.Name(), stunMark.templ.Name()}));
  // Kill returns how many tweens it stopped, so it counts the shakes and ends them in one call. A
  // stopped shake can leave the body displaced, which is why its local position is then set to
  // zero.
  EXPECT_EQ(eng::Tweens::Kill(body), 1) << "one shake while the first still runs";
  body.SetLocalPosition(eng::Vector3::zero);

  View(unit).GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
  harness->Step();
  for (ecs::Entity mark : Marks()) {
    EXPECT_EQ(Wrapper(mark)->GetTransform().Position(), BodyPosition(unit) + stunMark.offset);
  }

  // The simulation drops the first effect from the buffer; the event about it changes nothing.
  World().GetBuffer<StatusEffectData>(unit).RemoveAt(0);
  Events().statusEffectRemoved.Raise({unit, first});
  // Both marks are still there after the event. The next frame compares them with the buffer and
  // drops the one whose id is missing, though the other is a stun too.
  ASSERT_EQ(Marks().size(), 2u);
  harness->Step();
  ASSERT_EQ(Marks().size(), 1u);
  EXPECT_EQ(World().Get<StatusEffectFxComponent>(Marks().front()).statusEffect.id, 2);
  EXPECT_EQ(templatePool->IdleCount(stunMark.templ.Name()), 1u);

  const StatusEffectData slow = Effect(unit, StatusEffectType::DecMoveSpeed, 3);
  Events().statusEffectAdded.Raise({unit, slow});
  EXPECT_FALSE(eng::Tweens::IsTweening(body)) << "only a stun shakes";
  // The buffer still holds the records of the stun and the slow, so it is the lack of hit points
  // that removes the marks.
  Change(unit, [](ParameterComponent& p) { p.hp = 0; });
  harness->Step();
  EXPECT_TRUE(Marks().empty()) << "a dead unit loses its marks";
}

TEST_F(CharacterFxSystemTest, AUnitHasOneShieldWhichGoesWithItsShieldPoints) {
  const ecs::Entity unit = MakeUnit({0.0f, 0.0f, 0.0f});
  const CommonFxData shield = Table().shield;
  // The points must be in the record before a frame runs, because a shield without points is
  // dropped in the next one.
  Change(unit, [](ParameterComponent& p) { p.shield = 50; });
  Events().shieldAdded.Raise({unit});
  Events().shieldAdded.Raise({unit});
  ASSERT_EQ(Shields().size(), 1u);
  // An end tick of -1 means no end by time. The shield leaves when the points or the unit's life
  // run out.
  EXPECT_EQ(World().GetManaged<FxComponent>(Shields().front())->endTick, -1);

  View(unit).GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
  harness->Step();
  EXPECT_EQ(Wrapper(Shields().front())->GetTransform().Position(), BodyPosition(unit) + shield.offset);

  Change(unit, [](ParameterComponent& p) { p.shield = 0; });
  harness->Step();
  EXPECT_TRUE(Shields().empty()) << "used up";
  Change(unit, [](ParameterComponent& p) { p.shield = 20; });
  Events().shieldAdded.Raise({unit});
  ASSERT_EQ(Shields().size(), 1u) << "a new shield after the last one went";

  // The 20 shield points remain, so death by itself has to take the shield away.
  Change(unit, [](ParameterComponent& p) { p.hp = 0; });
  harness->Step();
  EXPECT_TRUE(Shields().empty());

  Table().shield.templ = TemplateRef();
  // The unit is alive again and still has its 20 points, so the empty template is all that can
  // hold the shield back.
  Change(unit, [](ParameterComponent& p) { p.hp = 10; });
  Events().shieldAdded.Raise({unit});
  EXPECT_TRUE(Shields().empty()) << "no template, no shield";
}

TEST_F(CharacterFxSystemTest, EventsAboutUnitsWithoutAViewOrGoneShowNothing) {
  SetEvents({Entry(Type::Die, kFxA), Entry(Type::AttackStart, kFxA)});
  const ecs::Entity gone = MakeUnit({0.0f, 0.0f, 0.0f});
  // Made while the unit still exists, because its buffer is gone once the entity is destroyed. The
  // same record then serves for both units below.
  const StatusEffectData stun = Effect(gone, StatusEffectType::Stun, 1);
  World().DestroyEntity(gone);
  const ecs::Entity bare = World().CreateEntity();
  // This unit has a record but no view, so it passes a check for existence and must be stopped by
  // the missing view.
  World().Add(bare, ParameterComponent{});
  for (ecs::Entity unit : {gone, bare}) {
    Events().unitSpawned.Raise({unit});
    Events().unitDied.Raise({unit});
    Events().attackStarted.Raise({unit});
    Events().healed.Raise({unit, unit, 5, 5});
    Events().revived.Raise({unit});
    Events().shieldAdded.Raise({unit});
    Events().statusEffectAdded.Raise({unit, stun});
    Events().damaged.Raise({DamageType::Melee, unit, unit, 5, 5, 0, false, false});
  }
  EXPECT_TRUE(Requests().empty());
  EXPECT_TRUE(Shown().empty());
}

}  // namespace
}  // namespace presentation_test
