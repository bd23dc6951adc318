/*
 * Checks the two kinds of entity data that live outside plain components: ordered buffers reached
 * through handles, and managed objects held by shared or weak pointers. The buffer tests write
 * through one handle and often read through a newly fetched one, which shows that handles refer to
 * the world's list and hold no copy. The managed tests follow object lifetimes, up to a destructor
 * that changes the world while the world is releasing it.
 */
#include "platform/ecs/DynamicBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestComponents.h"
#include "platform/ecs/World.h"

namespace {

using ecs::Entity;
using ecs::World;
using namespace ecs_test;

// Copies the elements out, so that a whole list can be compared in one expectation.
std::vector<Lane> Items(const ecs::DynamicBuffer<Lane>& buffer) {
  return {buffer.begin(), buffer.end()};
}

TEST(DynamicBuffer, ListOperationsKeepOrder) {
  World world;
  Entity team = world.CreateEntity();
  auto lanes = world.AddBuffer<Lane>(team);
  EXPECT_TRUE(lanes.IsEmpty());
  EXPECT_EQ(lanes.Add({1, 0.5f}), 0);
  EXPECT_EQ(lanes.Add({3, 1.5f}), 1);
  lanes.Insert(1, {2, 1.0f});
  // The length is 3 here, so index 3 is one past the last element and the insert appends.
  lanes.Insert(3, {4, 2.0f});
  EXPECT_EQ(Items(lanes), (std::vector<Lane>{{1, 0.5f}, {2, 1.0f}, {3, 1.5f}, {4, 2.0f}}));
  lanes.RemoveAt(0);
  // After the removal, index 0 is the element with id 2, which is why the next check expects {2,
  // 9.0}.
  lanes[0].depth = 9.0f;
  EXPECT_EQ(Items(world.GetBuffer<Lane>(team)), (std::vector<Lane>{{2, 9.0f}, {3, 1.5f}, {4, 2.0f}}));
  lanes.Clear();
  EXPECT_EQ(world.GetBuffer<Lane>(team).Length(), 0);
}

TEST(DynamicBuffer, IndexesOutsideTheListThrow) {
  World world;
  auto lanes = world.AddBuffer<Lane>(world.CreateEntity());
  lanes.Add({1, 0.0f});
  EXPECT_THROW(lanes[1], std::out_of_range);
  EXPECT_THROW(lanes[-1], std::out_of_range);
  EXPECT_THROW(lanes.RemoveAt(1), std::out_of_range);
  // Insert takes an index up to the length, one more than the other calls: with one element, 1
  // would append and 2 is out of range.
  EXPECT_THROW(lanes.Insert(2, {}), std::out_of_range);
  EXPECT_EQ(lanes.Length(), 1);
}

TEST(DynamicBuffer, HandleSurvivesStructuralChangesElsewhere) {
  World world;
  Entity keeper = world.CreateEntity(Position{});
  auto lanes = world.AddBuffer<Lane>(keeper);
  lanes.Add({1, 1.0f});
  // The address is kept to prove later that the elements themselves did not move, not just that
  // the handle still finds them.
  Lane* element = &lanes[0];

  // Enough churn to move every pool's slots around, keeper's own components included.
  std::vector<Entity> others;
  for (int i = 0; i < 500; ++i) {
    Entity other = world.CreateEntity(Position{i, i});
    world.AddBuffer<Lane>(other).Add({i, 0.0f});
    others.push_back(other);
  }
  // Destroys those at even positions, so others[1], whose lane has id 1, is still there for the
  // last check.
  for (std::size_t i = 0; i < others.size(); i += 2) {
    world.DestroyEntity(others[i]);
  }
  world.Remove<Position>(keeper);
  world.Add(keeper, Health{3});
  world.Add(keeper, Position{});
  (void)world.CreateQuery(ecs::With<ecs::Buffer<Lane>>{}).Count();

  EXPECT_EQ(element, &lanes[0]);
  lanes.Add({2, 2.0f});
  EXPECT_EQ(Items(world.GetBuffer<Lane>(keeper)), (std::vector<Lane>{{1, 1.0f}, {2, 2.0f}}));
  EXPECT_EQ(world.GetBuffer<Lane>(others[1])[0].id, 1);
}

TEST(DynamicBuffer, HandleOfARemovedBufferRefusesAccess) {
  World world;
  Entity removed = world.CreateEntity();
  Entity destroyed = world.CreateEntity();
  Entity replaced = world.CreateEntity();
  // One handle for each way a buffer can end: removed by itself, gone with its entity, or replaced
  // by another AddBuffer.
  std::vector<ecs::DynamicBuffer<Lane>> stale = {
      world.AddBuffer<Lane>(removed), world.AddBuffer<Lane>(destroyed), world.AddBuffer<Lane>(replaced)};
  for (auto& buffer : stale) {
    buffer.Add({7, 0.0f});
  }
  world.RemoveBuffer<Lane>(removed);
  world.DestroyEntity(destroyed);
  auto fresh = world.AddBuffer<Lane>(replaced);  // a second AddBuffer starts a new, empty list

  for (auto& buffer : stale) {
    EXPECT_FALSE(buffer.IsAttached());
    // A stale handle throws even on a read. For the replaced buffer this matters most, as the
    // entity does have a Lane buffer again, but a different one.
    EXPECT_THROW(buffer.Length(), ecs::EcsError);
    EXPECT_THROW(buffer.Add({}), ecs::EcsError);
  }
  EXPECT_FALSE(world.HasBuffer<Lane>(removed));
  EXPECT_TRUE(fresh.IsAttached());
  EXPECT_TRUE(fresh.IsEmpty());
  EXPECT_FALSE(ecs::DynamicBuffer<Lane>().IsAttached());
}

struct SceneObject {
  explicit SceneObject(int id) : id(id) {}
  int id;
};

TEST(ManagedReference, StrongKeepsAliveWeakReadsEmptyOnceGone) {
  World world;
  Entity owner = world.CreateEntity();
  Entity watcher = world.CreateEntity();
  auto owned = std::make_shared<SceneObject>(1);
  auto watched = std::make_shared<SceneObject>(2);
  // Watches the object without keeping it alive.
  std::weak_ptr<SceneObject> ownedAlive = owned;
  // Moved in so that the world holds the only strong reference; a copy left here would keep the
  // object alive after its entity is destroyed.
  world.AddManaged(owner, std::move(owned));
  world.AddManaged(watcher, std::weak_ptr<SceneObject>(watched));

  EXPECT_EQ(world.GetManaged<SceneObject>(owner)->id, 1);
  EXPECT_EQ(world.GetManaged<SceneObject>(watcher)->id, 2);
  watched.reset();
  // The key stays on the entity after the object is gone. Code that finds the key must still be
  // ready for a null pointer.
  EXPECT_TRUE(world.HasManaged<SceneObject>(watcher));
  EXPECT_EQ(world.GetManaged<SceneObject>(watcher), nullptr);

  EXPECT_FALSE(ownedAlive.expired());
  world.DestroyEntity(owner);
  EXPECT_TRUE(ownedAlive.expired());
  // Find answers null for an entity that is gone or has no such reference, where Get throws.
  EXPECT_EQ(world.FindManaged<SceneObject>(owner), nullptr);
  EXPECT_EQ(world.FindManaged<SceneObject>(world.CreateEntity()), nullptr);
  EXPECT_THROW(world.GetManaged<SceneObject>(owner), ecs::EcsError);
}

// Shaped like an engine handle: a copyable value that is not a plain record.
struct ObjectHandle {
  std::shared_ptr<SceneObject> target;
  std::string name;
};

TEST(ManagedReference, ValuesAreBoxedAndSharedPointersShared) {
  World world;
  Entity unit = world.CreateEntity();
  world.AddManaged(unit, ObjectHandle{std::make_shared<SceneObject>(4), "Character_4"});
  // The world keeps its own boxed copy of the value, and Get points into that box, so the change
  // is still there at the next Get.
  world.GetManaged<ObjectHandle>(unit)->name += "!";
  EXPECT_EQ(world.GetManaged<ObjectHandle>(unit)->name, "Character_4!");
  EXPECT_EQ(world.GetManaged<ObjectHandle>(unit)->target->id, 4);

  auto effect = std::make_shared<SceneObject>(9);
  Entity first = world.CreateEntity();
  Entity second = world.CreateEntity();
  // Passed as a shared pointer, the object is not boxed again: both entities refer to the same
  // one, and a change through the first shows through the second.
  world.AddManaged(first, effect);
  world.AddManaged(second, effect);
  world.GetManaged<SceneObject>(first)->id = 10;
  EXPECT_EQ(world.GetManaged<SceneObject>(second)->id, 10);
  EXPECT_EQ(world.CreateQuery(ecs::With<ecs::Managed<SceneObject>>{}).Count(), 2u);
}

// An object whose end reaches back into the world, as a scene object ending its entity link does.
struct Later {
  int value = 0;
};
struct ReachesBack {
  ReachesBack(World* world, Entity other, Entity* made) : world(world), other(other), made(made) {}
  // Runs in the middle of the holder's destruction, since the world owns the last reference. It
  // both creates and destroys entities there, so the world must not rely on its storage staying
  // put while it releases an object.
  ~ReachesBack() {
    // Later is first used here, so its pool comes after this object's own in the world's list.
    *made = world->CreateEntity(Position{}, Later{5});
    world->DestroyEntity(other);
  }
  World* world;
  Entity other;
  Entity* made;
};

TEST(ManagedReference, ReleaseMayChangeTheWorld) {
  World world;
  Entity holder = world.CreateEntity(Position{});
  Entity other = world.CreateEntity(Position{});
  Entity made;
  // The temporary pointer leaves the world as sole owner, so destroying the holder runs the
  // destructor at once.
  world.AddManaged(holder, std::make_shared<ReachesBack>(&world, other, &made));
  ASSERT_TRUE(world.Exists(other));
  world.DestroyEntity(holder);
  EXPECT_FALSE(world.Exists(other));
  ASSERT_TRUE(world.Exists(made));
  EXPECT_EQ(world.Get<Later>(made).value, 5);
  // The holder and the other entity are both gone, so the one made by the destructor comes first
  // in the list.
  EXPECT_EQ(world.CreateQuery(ecs::With<Position>{}).Entities()[0], made);
}

}  // namespace
