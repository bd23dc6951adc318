/*
 * Checks that entities with a countdown are removed after the right number of battle ticks and
 * that their scene objects are given back in the right way. Raising the tick event leaves a
 * short-lived pulse in the entity world, and the next world update lets the pulses lower the
 * countdowns and releases what has run out. Stub objects and a stub scene write each release into
 * one shared log, so the tests can compare what was released, how and in which order.
 */
#include "battle/simulation/systems/DestroySystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BattleTestSupport.h"
#include "battle/simulation/SceneLink.h"
#include "battle/simulation/components/DestroyComponent.h"

namespace {

using namespace battle_test;
using ecs::Entity;

// What the scene was asked to do, in order.
struct SceneLog {
  std::vector<std::string> calls;
};

// A scene object whose end ends its entity, as the presentation's link does.
class StubObject final : public SceneLink {
 public:
  StubObject(ecs::World& world, Entity entity, std::string tag, SceneLog& log)
      : _world(world), _entity(entity), _tag(std::move(tag)), _log(log) {}

  std::string_view Tag() const override { return _tag; }
  void Destroy() override { End("destroyed"); }
  // All three ways out end here, so one release is one log entry. The entity is destroyed by the
  // object and not by the scene, which is what the system relies on for linked entities.
  void End(const std::string& how) {
    _log.calls.push_back(how + " " + std::to_string(_entity.index));
    _world.DestroyEntity(_entity);
  }

 private:
  ecs::World& _world;
  Entity _entity;
  std::string _tag;
  SceneLog& _log;
};

class StubScene final : public BattleScene {
 public:
  explicit StubScene(SceneLog& log) : _log(log) {}
  // The cast holds because the fixture links nothing but StubObject to its entities.
  void ReturnToTemplatePool(SceneLink& object) override { static_cast<StubObject&>(object).End("fx pool"); }
  bool ReturnToCharacterPool(SceneLink& object) override {
    static_cast<StubObject&>(object).End("character pool");
    return true;
  }

 private:
  SceneLog& _log;
};

class Destruction : public ::testing::Test {
 protected:
  // The scene keeps a reference to the log, so the log must be declared before the client: it is
  // then built first and destroyed last.
  Destruction() : client(ContextOptions{.scene = std::make_shared<StubScene>(log)}) {
    client.world().AddSystem<DestroySystem>(ecs::UpdateGroup::Normal, client.context);
  }

  // Without a tag the entity has no scene object, and the system has to destroy it directly.
  Entity Counting(int ticks, const char* tag = nullptr) {
    const Entity entity = client.world().CreateEntity(DestroyComponent{ticks});
    if (tag) {
      auto object = std::make_shared<StubObject>(client.world(), entity, tag, log);
      objects.push_back(object);
      // The entity holds only a weak reference, so the object lives as long as the fixture's list
      // keeps it.
      client.world().AddManaged<SceneLink>(entity, std::weak_ptr<SceneLink>(object));
    }
    return entity;
  }
  // One battle tick, then the next frame's update.
  void TickAndFrame(int tick) {
    client.context.Events().tickIncreased.Raise(tick);
    client.world().Update();
  }
  bool Exists(Entity entity) const { return client.context.EntityWorld().Exists(entity); }

  SceneLog log;
  TestContext client;
  std::vector<std::shared_ptr<StubObject>> objects;
};

// The countdown is lowered first and compared afterwards: 1 reaches 0 with the first pulse and
// goes, as do 0 and -4, while 3 reads 2 after it and goes with the third.
TEST_F(Destruction, ACountdownOfNGoesWithTheNthPulseAndZeroOrBelowWithTheFirst) {
  const Entity zero = Counting(0);
  const Entity one = Counting(1);
  const Entity negative = Counting(-4);
  const Entity three = Counting(3);
  TickAndFrame(1);
  EXPECT_FALSE(Exists(zero));
  EXPECT_FALSE(Exists(one));
  EXPECT_FALSE(Exists(negative));
  EXPECT_TRUE(Exists(three));
  EXPECT_EQ(client.world().Get<DestroyComponent>(three).tick, 2);
  TickAndFrame(2);
  EXPECT_TRUE(Exists(three));
  TickAndFrame(3);
  EXPECT_FALSE(Exists(three));
}

TEST_F(Destruction, NothingCountsDownWhileTheBattleDoesNotTick) {
  const Entity entity = Counting(1);
  // Frames alone must not count, since several can pass between two battle ticks.
  for (int frame = 0; frame < 5; ++frame) client.world().Update();
  EXPECT_TRUE(Exists(entity));
  EXPECT_EQ(client.world().Get<DestroyComponent>(entity).tick, 1);
  // The pulse itself lives until the next update only.
  client.context.Events().tickIncreased.Raise(7);
  EXPECT_EQ(client.world().CreateQuery(ecs::With<DestroySystem::Job>{}).Count(), 1u);
  client.world().Update();
  EXPECT_EQ(client.world().CreateQuery(ecs::With<DestroySystem::Job>{}).Count(), 0u);
  EXPECT_FALSE(Exists(entity));
}

// The tag picks the pool, and an unknown tag means plain destruction. The entity with 2 ticks
// shares a pool tag with the first one, which shows that the tag alone releases nothing.
TEST_F(Destruction, SceneObjectsGoBackToTheirPoolOrAreDestroyedByTheirTag) {
  const Entity fx = Counting(0, "PooledFx");
  const Entity character = Counting(1, "PooledCharacter");
  const Entity other = Counting(0, "Untagged");
  const Entity later = Counting(2, "PooledFx");
  TickAndFrame(1);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"fx pool " + std::to_string(fx.index),
                                                 "character pool " + std::to_string(character.index),
                                                 "destroyed " + std::to_string(other.index)}));
  EXPECT_FALSE(Exists(fx) || Exists(character) || Exists(other));
  EXPECT_TRUE(Exists(later));
}

TEST_F(Destruction, AnEntityWhoseSceneObjectIsGoneIsDestroyedItself) {
  const Entity orphan = Counting(0, "PooledFx");
  objects.clear();  // the object went; the weak reference reads empty
  TickAndFrame(1);
  EXPECT_FALSE(Exists(orphan));
  EXPECT_TRUE(log.calls.empty());
}

// The first pulse already brings the 0 to its end, and the second meets it again in the same
// update. Two log entries for two entities show that neither is released twice.
TEST_F(Destruction, TwoPulsesInOneFrameCountTwiceButReleaseOnce) {
  const Entity two = Counting(2, "PooledFx");
  const Entity zero = Counting(0, "PooledCharacter");
  client.context.Events().tickIncreased.Raise(1);
  client.context.Events().tickIncreased.Raise(2);
  client.world().Update();
  EXPECT_FALSE(Exists(two));
  EXPECT_FALSE(Exists(zero));
  EXPECT_EQ(log.calls.size(), 2u);
}

TEST(DestroySystemLifetime, ListensWhileItsWorldLivesOnTheContextsBus) {
  // Declared outside the block so that the bus outlives the context. A listener left behind would
  // then be called by the last raise, after its system is gone.
  EventBus appBus;
  {
    BattleContext context(BattleContext::Setup{.balanceData = MakeBalance(), .eventBus = &appBus});
    context.EntityWorld().AddSystem<DestroySystem>(ecs::UpdateGroup::Normal, context);
    EXPECT_EQ(appBus.tickIncreased.ListenerCount(), 1u);
  }
  EXPECT_EQ(appBus.tickIncreased.ListenerCount(), 0u);
  appBus.tickIncreased.Raise(1);  // nothing left to call
}

}  // namespace
