/*
 * Tests the system that turns effect requests into shown effects and ends them again. A request is
 * an entity with a managed FxSpawnerComponent; a raised tickIncreased followed by a frame makes
 * the system look at it. A shown effect is an entity with a managed FxComponent, linked to a
 * wrapper object in the scene that holds the effect's template. Most cases set the battle's tick,
 * raise the event and step the harness, in that order, then read those entities, the end tick and
 * the wrapper's transform. The last cases go through the static CreateFx and through battle events
 * that raise effects by themselves.
 */
#include <functional>

#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "battle/presentation/BattleFxSystem.h"
#include "battle/presentation/GameObjectEntity.h"
#include "battle/presentation/SceneObjectLink.h"
#include "battle/simulation/BattleUtils.h"
#include "battle/simulation/ProjectileEventData.h"
#include "battle/simulation/components/FxComponent.h"
#include "battle/simulation/components/FxSpawnerComponent.h"
#include "foundation/events/BattleEventData.h"
#include "foundation/presentation/FxTable.h"
#include "platform/engine/Transform.h"

namespace presentation_test {
namespace {

constexpr const char* kEffect = "Test/Turned";

class BattleFxSystemTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    // The template's root has a rotation of its own, so a test can see that rotation arrive on the
    // wrapper and turn when the request is mirrored.
    eng::Template::Register(kEffect, [](eng::GameObject& root) { root.GetTransform().SetLocalEulerAngles({10.0f, 30.0f, 0.0f}); });
    // The system gets a function and not a value, so a test that assigns view later changes what
    // the system sees.
    World().AddSystem<BattleFxSystem>(ecs::UpdateGroup::Normal, *context, [this] { return view; });
    UpdateWorldEachFrame();
  }

  // A request of the test effect, changed by `edit`.
  ecs::Entity Request(const std::function<void(FxSpawnerComponent&)>& edit = {}) {
    FxSpawnerComponent request;
    request.templateName = kEffect;
    // An empty std::function converts to false, so Request() without an argument leaves the other
    // fields at their defaults.
    if (edit) edit(request);
    const ecs::Entity entity = World().CreateEntity();
    World().AddManaged(entity, std::move(request));
    return entity;
  }

  // The simulation raises tickIncreased just before it runs the tick; the system handles it on the
  // next frame.
  void RunTick(int tick) {
    // The battle's tick is set before the event is raised, so both give the same number to whoever
    // reads them during the frame.
    GetBattle().SetTick(tick);
    Events().tickIncreased.Raise(tick);
    harness->Step();
  }

  std::vector<ecs::Entity> Shown() {
    // The entities are copied out of the snapshot, so a caller can destroy them while looping over
    // the result.
    const ecs::Snapshot shown = World().CreateQuery(ecs::With<ecs::Managed<FxComponent>>{}).Entities();
    return {shown.begin(), shown.end()};
  }
  // The component is returned as a copy. With too few effects shown, at() throws, and the test
  // fails there.
  FxComponent ShownFx(std::size_t index = 0) { return *World().GetManaged<FxComponent>(Shown().at(index)); }
  eng::GameObject* ShownWrapper(std::size_t index = 0) {
    return SceneObjectLink::ObjectOf(World().GetManaged<SceneLink>(Shown().at(index)).get());
  }
  std::shared_ptr<SceneLink> Follow(eng::GameObject& object) {
    return GameObjectEntity::Link(object, World()).SceneLink();
  }

  ViewType view = ViewType::Battle;
};

TEST_F(BattleFxSystemTest, ARequestShowsAtTheTickItNamesAndNotAfter) {
  struct Case {
    const char* name;
    int spawnTick;
    bool shownAt10;
    bool kept;  // still waiting after tick 10
  };
  // Tick 10 is run for each case. A spawnTick of zero or less counts as the next tick and 10
  // matches exactly; 9 has passed, so that request is dropped unseen, and 11 waits for tick 11.
  for (const Case& c : {Case{"at the next tick", 0, true, false}, Case{"negative: at the next tick", -3, true, false},
                        Case{"at its tick", 10, true, false}, Case{"one tick early", 11, false, true},
                        Case{"too late", 9, false, false}}) {
    SCOPED_TRACE(c.name);
    const ecs::Entity request = Request([&c](FxSpawnerComponent& r) { r.spawnTick = c.spawnTick; });
    RunTick(10);
    EXPECT_EQ(Shown().size(), c.shownAt10 ? 1u : 0u);
    EXPECT_EQ(World().Exists(request), c.kept);
    if (c.kept) {
      RunTick(11);
      EXPECT_EQ(Shown().size(), 1u) << "shown at its own tick";
    }
    // The cases share one world, so each has to leave no shown effect and no waiting request
    // behind for the next count.
    for (ecs::Entity entity : Shown()) World().DestroyEntity(entity);
    World().DestroyEntity(request);
  }
}

TEST_F(BattleFxSystemTest, AShownEffectGoesBackToThePoolAtItsEndTickOnly) {
  // keepTime counts ticks. Zero or less falls back to two seconds converted to ticks, added to the
  // tick at which the effect was shown.
  const int twoSeconds = context->TimeToTick(2.0f);
  for (int keep : {0, -5}) {
    Request([keep](FxSpawnerComponent& r) { r.keepTime = keep; });
    RunTick(20);
    EXPECT_EQ(ShownFx().endTick, 20 + twoSeconds) << "keepTime " << keep;
    World().DestroyEntity(Shown().front());
  }

  // Shown at tick 20 and kept for 3, this effect ends at 23: still there at 22, gone at 23.
  Request([](FxSpawnerComponent& r) { r.keepTime = 3; });
  RunTick(20);
  EXPECT_EQ(ShownFx().endTick, 23);
  // A handle turns false once its object is destroyed, so it can still be asked after the wrapper
  // is gone, which a plain pointer could not.
  const eng::Handle<eng::GameObject> wrapper(ShownWrapper());
  RunTick(22);
  EXPECT_EQ(Shown().size(), 1u);
  RunTick(23);
  EXPECT_TRUE(Shown().empty());
  // The template's object goes back to the pool as idle, while the wrapper around it is destroyed
  // and not reused.
  EXPECT_EQ(templatePool->IdleCount(kEffect), 1u);
  harness->Step();
  EXPECT_FALSE(wrapper);

  // This one would end at 33. Going from 30 straight to 40 never hands the system tick 33, and the
  // end is matched on the exact tick.
  Request([](FxSpawnerComponent& r) { r.keepTime = 3; });
  RunTick(30);
  RunTick(40);  // the simulation skipped no tick, but an effect past its end is never taken back by time
  EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(BattleFxSystemTest, WithoutTicksRequestsWaitWhileShownEffectsKeepFollowing) {
  eng::GameObject& unit = eng::GameObject::Create("Unit");
  unit.GetTransform().SetPosition({4.0f, 1.0f, 0.0f});
  Request([&](FxSpawnerComponent& r) {
    r.position = {0.0f, 0.5f, 0.0f};
    r.target = Follow(unit);
  });
  harness->Step(5);
  EXPECT_TRUE(Shown().empty()) << "no tick, no effect";

  RunTick(1);
  ASSERT_EQ(Shown().size(), 1u);
  // The wrapper stands at the unit's position plus the request's offset: (4, 1) + (0, 0.5) = (4,
  // 1.5).
  EXPECT_EQ(ShownWrapper()->GetTransform().Position(), eng::Vector3(4.0f, 1.5f, 0.0f));
  const int endTick = ShownFx().endTick;

  unit.GetTransform().SetPosition({6.0f, 1.0f, 0.0f});
  // No tick is raised here, so following has to run on frames alone; the end tick stays as it was.
  harness->Step();
  EXPECT_EQ(ShownWrapper()->GetTransform().Position(), eng::Vector3(6.0f, 1.5f, 0.0f));
  EXPECT_EQ(ShownFx().endTick, endTick);

  eng::Object::Destroy(unit);
  harness->Step(2);
  EXPECT_EQ(ShownWrapper()->GetTransform().Position(), eng::Vector3(6.0f, 1.5f, 0.0f)) << "stays where it was";
}

TEST_F(BattleFxSystemTest, AMirroredRequestTurnsTheTemplateAndTheOffset) {
  eng::GameObject& unit = eng::GameObject::Create("Unit");
  unit.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
  for (bool inverse : {false, true}) {
    SCOPED_TRACE(inverse);
    Request([&](FxSpawnerComponent& r) {
      r.position = {1.5f, 2.0f, 0.0f};
      r.target = Follow(unit);
      r.inverse = inverse;
    });
    RunTick(5);
    const eng::Transform& wrapper = ShownWrapper()->GetTransform();
    // Mirroring takes 180 degrees off the yaw, 30 - 180 = -150, and leaves the pitch at 10. The
    // offset changes the sign of x only, so with the unit at x = 3 the wrapper stands at 1.5 and
    // not at 4.5.
    const eng::Quaternion expected = eng::Quaternion::Euler(10.0f, inverse ? 30.0f - 180.0f : 30.0f, 0.0f);
    // The angle between the rotations is compared because a quaternion and its negative describe
    // the same rotation.
    EXPECT_NEAR(eng::Quaternion::Angle(wrapper.LocalRotation(), expected), 0.0f, 0.01f);
    const eng::Vector3 offset{inverse ? -1.5f : 1.5f, 2.0f, 0.0f};
    EXPECT_EQ(wrapper.Position(), unit.GetTransform().Position() + offset);
    EXPECT_EQ(ShownFx().position, offset);
    // The turn sits on the wrapper; a rotation left on the child as well would be applied twice.
    EXPECT_EQ(wrapper.GetChild(0).LocalRotation(), eng::Quaternion::identity);
    World().DestroyEntity(Shown().front());
  }
}

TEST_F(BattleFxSystemTest, WithoutATargetThePositionIsTheWorldPosition) {
  Request([](FxSpawnerComponent& r) { r.position = {-2.0f, 3.0f, 0.0f}; });
  RunTick(1);
  EXPECT_EQ(ShownWrapper()->GetTransform().Position(), eng::Vector3(-2.0f, 3.0f, 0.0f));
}

TEST_F(BattleFxSystemTest, RequestsOutsideTheBattleViewOrWithoutATemplateShowNothing) {
  view = ViewType::Main;
  const ecs::Entity elsewhere = Request();
  RunTick(1);
  // The request is used up although nothing was shown, so it cannot appear late when the battle
  // view comes back.
  EXPECT_FALSE(World().Exists(elsewhere));
  view = ViewType::Battle;
  const ecs::Entity unknown = Request([](FxSpawnerComponent& r) { r.templateName = "Test/NoSuchTemplate"; });
  RunTick(2);
  EXPECT_FALSE(World().Exists(unknown));
  EXPECT_TRUE(Shown().empty());
}

TEST_F(BattleFxSystemTest, TwoTicksInOneFrameShowARequestOnce) {
  Request();
  // Both ticks are raised before the frame runs, so the system has two to handle at once and the
  // request must be gone after the first showing.
  Events().tickIncreased.Raise(1);
  Events().tickIncreased.Raise(2);
  harness->Step();
  EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(BattleFxSystemTest, AWrapperDestroyedElsewhereLosesItsEntity) {
  Request();
  RunTick(1);
  const ecs::Entity shown = Shown().front();
  eng::Object::Destroy(ShownWrapper());
  harness->Step();
  EXPECT_FALSE(World().Exists(shown));
}

TEST_F(BattleFxSystemTest, CreateFxEndsByDurationOrNever) {
  const eng::Template templ(kEffect, [](eng::GameObject&) {});
  GetBattle().SetTick(50);
  GameObjectEntity* timed = BattleFxSystem::CreateFx(*context, &templ, 1.0f);
  ASSERT_NE(timed, nullptr);
  EXPECT_EQ(World().GetManaged<FxComponent>(timed->Entity())->endTick, 50 + context->TimeToTick(1.0f));
  GameObjectEntity* lasting = BattleFxSystem::CreateFx(*context, &templ, 0.0f);
  const ecs::Entity lastingEntity = lasting->Entity();
  // A duration of 0 gives an end tick of -1, which no tick of the battle equals, so this effect
  // stays.
  EXPECT_EQ(World().GetManaged<FxComponent>(lastingEntity)->endTick, -1);
  // The ticks are run one by one because an end tick that is jumped over would not end the timed
  // effect.
  for (int tick = 51; tick <= 50 + context->TimeToTick(1.0f); ++tick) RunTick(tick);
  EXPECT_EQ(Shown(), std::vector<ecs::Entity>{lastingEntity});
  EXPECT_EQ(BattleFxSystem::CreateFx(*context, nullptr, 1.0f), nullptr);
}

TEST_F(BattleFxSystemTest, AMissedProjectilePuffsWhereItLandedAndAMovingNexusRaisesDustThatFollowsIt) {
  const FxTable& table = FxTable::Require();
  ProjectileEventData missed;
  // Event positions are in hundredths of a world unit: (250, 100) becomes (2.5, 1.0), to which the
  // table's offset is added.
  missed.pos = {250, 100, 0};
  Events().projectileMissed.Raise(missed);
  RunTick(1);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(ShownWrapper()->Name(), table.projectileMiss.templ.Name());
  EXPECT_EQ(ShownWrapper()->GetTransform().Position(), eng::Vector3(2.5f, 1.0f, 0.0f) + table.projectileMiss.offset);
  EXPECT_EQ(ShownFx().endTick, 1 + context->TimeToTick(2.0f));
  World().DestroyEntity(Shown().front());

  eng::GameObject& nexus = eng::GameObject::Create("Nexus");
  const ecs::Entity nexusEntity = GameObjectEntity::Link(nexus, World()).Entity();
  Events().nexusMoved.Raise({nexusEntity});
  RunTick(2);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(ShownWrapper()->Name(), table.nexusDust.templ.Name());
  nexus.GetTransform().SetPosition({-3.0f, 0.0f, 0.0f});
  harness->Step();
  EXPECT_EQ(ShownWrapper()->GetTransform().Position(), eng::Vector3(-3.0f, 0.0f, 0.0f) + table.nexusDust.offset);
}

}  // namespace
}  // namespace presentation_test
