/*
 * Checks that structural changes can be recorded now and applied to a world later, in one
 * playback. Recording hands out placeholder entities for creations, and playback turns them into
 * real ones, in recording order, and leaves the buffer empty for reuse. The tests also fix what
 * happens when a target has gone by then, when a command fails, and when playback itself causes
 * more recording.
 */
#include "platform/ecs/CommandBuffer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "TestComponents.h"
#include "platform/ecs/World.h"

namespace {

using ecs::CommandBuffer;
using ecs::Entity;
using ecs::With;
using ecs::World;
using namespace ecs_test;

// Queries list entities in creation order, so the values show in which order the entities were
// made.
std::vector<int> HealthsInOrder(World& world) {
  std::vector<Health> values;
  world.CreateQuery(With<Health>{}).ToComponentArray(values);
  std::vector<int> hps;
  for (const Health& h : values) {
    hps.push_back(h.hp);
  }
  return hps;
}

TEST(CommandBuffer, NothingHappensBeforePlayback) {
  World world;
  Entity unit = world.CreateEntity(Position{});
  CommandBuffer commands;
  commands.CreateEntity();
  commands.Add(unit, Health{1});
  commands.DestroyEntity(unit);
  EXPECT_EQ(world.EntityCount(), 1u);
  EXPECT_FALSE(world.Has<Health>(unit));
  EXPECT_EQ(commands.Size(), 3u);
  commands.Playback(world);
  EXPECT_TRUE(commands.IsEmpty());
  EXPECT_FALSE(world.Exists(unit));
  // One entity was created and one destroyed, so the count is 1 again, but it is not the same
  // entity.
  EXPECT_EQ(world.EntityCount(), 1u);
}

TEST(CommandBuffer, CreatedEntitiesTakeTheirSerialsInRecordingOrder) {
  World world;
  world.CreateEntity(Health{0});
  CommandBuffer commands;
  Entity first = commands.CreateEntity();
  Entity second = commands.CreateEntity();
  // Filled in the other order, and interleaved with an entity made directly meanwhile.
  commands.Add(second, Health{2});
  commands.Add(first, Health{1});
  world.CreateEntity(Health{9});
  Entity third = commands.CreateEntity();
  commands.Add(third, Health{3});
  commands.Add<HeroTag>(third);
  commands.Playback(world);

  // The entity with 9 was made directly before playback, so it comes ahead of all the recorded
  // ones. These follow as 1, 2, 3, in the order of their CreateEntity calls and not of the Add
  // calls that filled them.
  EXPECT_EQ(HealthsInOrder(world), (std::vector<int>{0, 9, 1, 2, 3}));
  EXPECT_EQ(world.CreateQuery(With<HeroTag, Health>{}).Count(), 1u);
}

TEST(CommandBuffer, CommandsApplyInRecordingOrder) {
  World world;
  Entity unit = world.CreateEntity(Health{1});
  CommandBuffer commands;
  commands.Set(unit, Health{2});
  commands.Remove<Health>(unit);
  commands.Add(unit, Health{3});
  commands.Set(unit, Health{4});
  commands.Add<DeadTag>(unit);
  commands.Remove<DeadTag>(unit);
  commands.Playback(world);
  // Health goes from 1 to 2, is removed, comes back as 3 and is set to 4. Any other order would
  // end on another value or fail on a missing component.
  EXPECT_EQ(world.Get<Health>(unit).hp, 4);
  EXPECT_FALSE(world.Has<DeadTag>(unit));
}

TEST(CommandBuffer, BuffersAreCreatedFilledAndAppended) {
  World world;
  Entity team = world.CreateEntity();
  CommandBuffer commands;
  const std::vector<Lane> lanes = {{1, 0.5f}, {2, 1.5f}};
  commands.AddBuffer<Lane>(team, lanes);
  commands.AppendToBuffer(team, Lane{3, 2.5f});
  Entity placeholder = commands.CreateEntity();
  commands.AddBuffer<Lane>(placeholder);
  commands.AppendToBuffer(placeholder, Lane{8, 0.0f});
  commands.Playback(world);

  auto teamLanes = world.GetBuffer<Lane>(team);
  EXPECT_EQ((std::vector<Lane>{teamLanes.begin(), teamLanes.end()}),
            (std::vector<Lane>{{1, 0.5f}, {2, 1.5f}, {3, 2.5f}}));
  auto created = world.CreateQuery(With<ecs::Buffer<Lane>>{}).Entities();
  ASSERT_EQ(created.Size(), 2u);
  // The team is older than the entity made at playback, so the latter is at index 1.
  EXPECT_EQ(world.GetBuffer<Lane>(created[1])[0].id, 8);
}

TEST(CommandBuffer, CommandsOnEntitiesGoneByPlaybackAreSkipped) {
  World world;
  Entity killedBefore = world.CreateEntity(Health{1});
  Entity killedInBuffer = world.CreateEntity(Health{1});
  Entity survivor = world.CreateEntity(Health{1});
  CommandBuffer commands;
  commands.Set(killedBefore, Health{5});
  commands.Add<DeadTag>(killedBefore);
  commands.AppendToBuffer(killedBefore, Lane{});
  commands.DestroyEntity(killedInBuffer);
  commands.Set(killedInBuffer, Health{5});
  commands.DestroyEntity(killedInBuffer);  // twice: the second finds it gone
  Entity shortLived = commands.CreateEntity();
  commands.DestroyEntity(shortLived);
  // The placeholder is destroyed before this command, so the Add is skipped and no 7 turns up in
  // the final list.
  commands.Add(shortLived, Health{7});
  commands.Set(survivor, Health{2});

  world.DestroyEntity(killedBefore);
  Entity reused = world.CreateEntity(Health{0});  // takes killedBefore's index
  // Without the shared index the test would not show that commands meant for the old entity stay
  // away from the new one.
  ASSERT_EQ(reused.index, killedBefore.index);
  EXPECT_NO_THROW(commands.Playback(world));

  EXPECT_EQ(world.Get<Health>(reused).hp, 0);
  EXPECT_FALSE(world.Has<DeadTag>(reused));
  EXPECT_FALSE(world.Exists(killedInBuffer));
  EXPECT_EQ(world.Get<Health>(survivor).hp, 2);
  // Creation order again: the survivor with 2, then the entity on the reused index, its 0
  // untouched.
  EXPECT_EQ(HealthsInOrder(world), (std::vector<int>{2, 0}));
}

TEST(CommandBuffer, AFailingCommandDoesNotStopTheOthers) {
  World world;
  Entity unit = world.CreateEntity();
  CommandBuffer commands;
  commands.Set(unit, Health{1});  // unit has no Health
  commands.Add(unit, Position{4, 4});
  commands.AppendToBuffer(unit, Lane{});  // nor a Lane buffer
  // A living entity that lacks the component is an error, unlike an entity that is gone. The
  // exception comes out only after the remaining commands have run, so the Position recorded after
  // the failed Set is in place.
  try {
    commands.Playback(world);
    ADD_FAILURE() << "playback should report the failed Set";
  } catch (const ecs::EcsError& e) {
    EXPECT_THAT(e.what(), testing::HasSubstr("has no component ecs_test::Health"));
  }
  EXPECT_EQ(world.Get<Position>(unit), (Position{4, 4}));
  EXPECT_TRUE(commands.IsEmpty());
}

TEST(CommandBuffer, PlaceholdersBelongToTheirBuffer) {
  CommandBuffer one;
  CommandBuffer other;
  Entity mine = one.CreateEntity();
  // A placeholder is refused while recording, not at playback, so the mistake shows at the call
  // that made it.
  EXPECT_THROW(other.Add(mine, Health{}), ecs::EcsError);
  EXPECT_THROW(other.DestroyEntity(mine), ecs::EcsError);
  // A placeholder made up by hand is refused too, even by the buffer that has handed one out.
  EXPECT_THROW(one.Add(Entity{-1, 3}, Health{}), ecs::EcsError);
  EXPECT_NO_THROW(one.Add(mine, Health{}));

  World world;
  one.Playback(world);
  // After playback the numbering starts over.
  EXPECT_THROW(one.Add(mine, Health{}), ecs::EcsError);
}

TEST(CommandBuffer, RecordingDuringPlaybackWaitsForTheNextOne) {
  struct Recorder {
    Recorder(CommandBuffer* commands, Entity target) : commands(commands), target(target) {}
    // Runs when playback destroys the holder, and so records into the very buffer that is being
    // played.
    ~Recorder() { commands->Add(target, Health{42}); }
    CommandBuffer* commands;
    Entity target;
  };
  World world;
  Entity target = world.CreateEntity();
  CommandBuffer commands;
  Entity holder = world.CreateEntity();
  // The world gets the only reference, which ties the Recorder's end to the holder's.
  world.AddManaged(holder, std::make_shared<Recorder>(&commands, target));
  commands.DestroyEntity(holder);
  commands.Playback(world);
  EXPECT_FALSE(world.Has<Health>(target));
  // The command recorded meanwhile is neither run in this playback nor lost when the buffer is
  // emptied.
  EXPECT_EQ(commands.Size(), 1u);
  commands.Playback(world);
  EXPECT_EQ(world.Get<Health>(target).hp, 42);
}

}  // namespace
