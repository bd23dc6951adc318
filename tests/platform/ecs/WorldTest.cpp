/*
 * Pins down the rules for entity handles and component access by calling a World directly. A
 * handle is an index plus a version, and the tests follow handles through creation, destruction
 * and reuse of the index to show that a stale one is refused. Component calls are then tried on
 * present, missing and destroyed targets, with ErrorOf turning an EcsError into text so that exact
 * messages can be compared. Worlds are built inside each test and share no entities.
 */
#include "platform/ecs/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestComponents.h"

namespace {

using ecs::Entity;
using ecs::World;
using namespace ecs_test;
using testing::HasSubstr;

// Catches EcsError alone; another exception type passes through and fails the test. The fallback
// text matches none of the expected messages, so a call that wrongly succeeds is noticed too.
template <class F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const ecs::EcsError& e) {
    return e.what();
  }
  return "no error";
}

TEST(WorldEntities, NullEntityNeverExists) {
  World world;
  EXPECT_EQ(Entity::Null, (Entity{0, 0}));
  EXPECT_TRUE(Entity::Null.IsNull());
  EXPECT_FALSE(world.Exists(Entity::Null));
  Entity first = world.CreateEntity();
  EXPECT_NE(first.index, 0);
  // Indexes below and beyond the used range must give a plain false, not a read outside the entity
  // storage.
  EXPECT_FALSE(world.Exists(Entity{-1, 0}));
  EXPECT_FALSE(world.Exists(Entity{first.index + 100, 1}));
}

TEST(WorldEntities, FreedIndexComesBackWithANewVersion) {
  World world;
  Entity a = world.CreateEntity();
  world.Add(a, Health{7});
  ASSERT_TRUE(world.DestroyEntity(a));
  EXPECT_FALSE(world.Exists(a));
  EXPECT_FALSE(world.DestroyEntity(a));

  Entity b = world.CreateEntity();
  EXPECT_EQ(b.index, a.index);
  // The version is what separates the two handles, since the index is the same.
  EXPECT_NE(b.version, a.version);
  EXPECT_TRUE(world.Exists(b));
  EXPECT_FALSE(world.Exists(a));
  // The newcomer starts clean, and the old handle cannot reach it.
  EXPECT_FALSE(world.Has<Health>(b));
  EXPECT_FALSE(world.Has<Health>(a));
  // Add throws on a stale handle, while Has answers false. The check after it proves that the
  // write did not land on b, which now owns the index.
  EXPECT_THAT(ErrorOf([&] { world.Add(a, Health{1}); }), HasSubstr("does not exist"));
  EXPECT_FALSE(world.Has<Health>(b));
}

TEST(WorldEntities, SerialsCountCreationsAndCountTracksLiveEntities) {
  World world;
  Entity a = world.CreateEntity();
  Entity b = world.CreateEntity();
  world.DestroyEntity(a);
  Entity c = world.CreateEntity();  // reuses a's index, but is the newest
  // Serials run 1, 2, 3 over a, b and c. Destroying a does not give its number back, so c gets 3
  // although it sits on a's old index, and two entities remain alive.
  EXPECT_EQ(world.Serial(b), 2u);
  EXPECT_EQ(world.Serial(c), 3u);
  EXPECT_EQ(world.EntityCount(), 2u);
  EXPECT_THROW(world.Serial(a), ecs::EcsError);
}

TEST(WorldComponents, AddSetGetHasRemove) {
  World world;
  Entity e = world.CreateEntity(Position{1, 2}, HeroTag{});
  EXPECT_EQ(world.Get<Position>(e), (Position{1, 2}));
  EXPECT_TRUE(world.Has<HeroTag>(e));

  world.Add(e, Position{3, 4});  // overwrites
  EXPECT_EQ(world.Get<Position>(e), (Position{3, 4}));
  // Set needs the component to be there already, unlike Add, which also accepts a missing one.
  world.Set(e, Position{5, 6});
  EXPECT_EQ(world.Get<Position>(e), (Position{5, 6}));

  world.Add<HeroTag>(e);  // a tag is simply present
  EXPECT_TRUE(world.Has<HeroTag>(e));
  world.Remove<HeroTag>(e);
  world.Remove<HeroTag>(e);  // absent: nothing
  world.Remove<Health>(e);
  EXPECT_FALSE(world.Has<HeroTag>(e));
  EXPECT_TRUE(world.Has<Position>(e));

  world.DestroyEntity(e);
  world.Remove<Position>(e);  // gone entity: nothing
  EXPECT_FALSE(world.Has<Position>(e));
}

TEST(WorldComponents, MisuseNamesTheEntityAndTheType) {
  World world;
  Entity e = world.CreateEntity(Position{});
  Entity gone = world.CreateEntity();
  world.DestroyEntity(gone);

  struct Case {
    const char* what;
    std::function<void()> call;
    std::string message;
  };
  // The message holds the handle as text, index and version, so it is built from e and not written
  // out by hand.
  const std::string id = "entity " + ecs::ToString(e);
  // The lambdas refer to the locals above and run later, in the loop, where c.what tells which
  // case failed.
  const std::vector<Case> cases = {
      {"get missing", [&] { world.Get<Health>(e); }, id + " has no component ecs_test::Health"},
      {"set missing", [&] { world.Set(e, Health{1}); }, id + " has no component ecs_test::Health"},
      {"get tag missing", [&] { world.Get<DeadTag>(e); }, id + " has no component ecs_test::DeadTag"},
      {"buffer missing", [&] { world.GetBuffer<Lane>(e); }, id + " has no buffer ecs_test::Lane"},
      {"managed missing", [&] { world.GetManaged<Health>(e); },
       id + " has no managed reference ecs_test::Health"},
      {"get on gone", [&] { world.Get<Position>(gone); },
       "entity " + ecs::ToString(gone) + " does not exist"},
      {"get on null", [&] { world.Get<Position>(Entity::Null); }, "entity (0:0) does not exist"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf(c.call), c.message) << c.what;
  }
  // A failed Set leaves nothing behind.
  EXPECT_FALSE(world.Has<Health>(e));
}

TEST(WorldComponents, TwoWorldsAreIndependent) {
  World red;
  World blue;
  Entity r = red.CreateEntity(Health{10});
  Entity b = blue.CreateEntity(Health{20});
  // A handle carries nothing that names its world, so r would also be accepted by blue. Keeping
  // handles with their own world is up to the caller.
  EXPECT_EQ(r, b);  // same first handle, different worlds
  red.Set(r, Health{11});
  EXPECT_EQ(blue.Get<Health>(b).hp, 20);
  red.DestroyEntity(r);
  EXPECT_TRUE(blue.Exists(b));
  EXPECT_EQ(blue.EntityCount(), 1u);
}

}  // namespace
