#include "platform/ecs/Query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "TestComponents.h"
#include "platform/ecs/World.h"

namespace {

using ecs::Entity;
using ecs::With;
using ecs::Without;
using ecs::World;
using namespace ecs_test;

std::vector<Entity> ToVector(const ecs::Query& query) {
  auto snapshot = query.Entities();
  return {snapshot.begin(), snapshot.end()};
}

TEST(QueryOrder, AddingAndRemovingComponentsNeverReorders) {
  World world;
  std::vector<Entity> e;
  for (int i = 0; i < 5; ++i) {
    e.push_back(world.CreateEntity(Position{i, 0}));
  }
  auto positioned = world.CreateQuery(With<Position>{});
  auto wounded = world.CreateQuery(With<Position, Health>{});

  // Added newest first: the order is still creation order.
  world.Add(e[4], Health{});
  world.Add(e[0], Health{});
  world.Add(e[2], Health{});
  EXPECT_EQ(ToVector(wounded), (std::vector<Entity>{e[0], e[2], e[4]}));

  // Taken off and put back: the entity keeps its place.
  world.Remove<Position>(e[2]);
  EXPECT_EQ(ToVector(wounded), (std::vector<Entity>{e[0], e[4]}));
  world.Add(e[2], Position{});
  EXPECT_EQ(ToVector(wounded), (std::vector<Entity>{e[0], e[2], e[4]}));

  // A destroyed entity leaves a gap, and its reused index goes to the back with the newest serial.
  world.DestroyEntity(e[1]);
  Entity late = world.CreateEntity(Position{9, 9});
  EXPECT_EQ(late.index, e[1].index);
  EXPECT_EQ(ToVector(positioned), (std::vector<Entity>{e[0], e[2], e[3], e[4], late}));
}

// Random structural changes against a plain model of what every query must list.
TEST(QueryOrder, AnyMixOfChangesListsMatchesInCreationOrderAndAgreesAcrossWorlds) {
  struct Model {
    std::uint64_t serial;
    bool position, health, dead;
    int positionTag = 0;  // the value of the position last added
  };
  World worlds[2];
  std::vector<std::map<int, Model>> models(2);  // by entity index
  std::vector<std::vector<Entity>> live(2);
  std::mt19937 random(12345);
  std::uint64_t serials[2] = {0, 0};
  struct KeyOps {
    void (*add)(World&, Entity);
    void (*remove)(World&, Entity);
    bool Model::*flag;
  };
  const KeyOps keys[] = {
      // Values that name their entity and each add apart, so a walk that reads another entity's
      // slot, or the one a removed value left, shows.
      {[](World& w, Entity e) {
         static int tag = 0;
         w.Add(e, Position{e.index, ++tag});
       },
       [](World& w, Entity e) { w.Remove<Position>(e); }, &Model::position},
      {[](World& w, Entity e) { w.Add(e, Health{e.index}); }, [](World& w, Entity e) { w.Remove<Health>(e); },
       &Model::health},
      {[](World& w, Entity e) { w.Add<DeadTag>(e); }, [](World& w, Entity e) { w.Remove<DeadTag>(e); },
       &Model::dead},
  };

  auto apply = [&](int w, int op, std::size_t pick) {
    World& world = worlds[w];
    auto& alive = live[w];
    if (op == 0 || alive.empty()) {
      Entity entity = world.CreateEntity();
      alive.push_back(entity);
      models[w][entity.index] = Model{++serials[w], false, false, false};
      return;
    }
    Entity entity = alive[pick % alive.size()];
    if (op == 1) {
      world.DestroyEntity(entity);
      models[w].erase(entity.index);
      alive.erase(std::find(alive.begin(), alive.end(), entity));
      return;
    }
    // Ops 2..7: add or remove one of the three keys.
    const KeyOps& key = keys[static_cast<std::size_t>(op - 2) / 2];
    bool add = op % 2 == 0;
    (add ? key.add : key.remove)(world, entity);
    models[w][entity.index].*key.flag = add;
    if (add && key.flag == &Model::position) models[w][entity.index].positionTag = world.Get<Position>(entity).y;
  };
  auto expected = [&](int w, auto predicate) {
    std::vector<std::pair<std::uint64_t, Entity>> listed;
    for (Entity entity : live[w]) {
      const Model& model = models[w].at(entity.index);
      if (predicate(model)) {
        listed.emplace_back(model.serial, entity);
      }
    }
    std::sort(listed.begin(), listed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<Entity> result;
    for (auto& item : listed) {
      result.push_back(item.second);
    }
    return result;
  };

  auto isLiving = [](const Model& m) { return m.position && m.health && !m.dead; };
  auto walk = [&](const ecs::Query& query, int w) {
    std::vector<Entity> walked;
    query.ForEach<const Health, Position>([&](Entity e, const Health& health, Position& position) {
      EXPECT_EQ(position, (Position{e.index, models[w].at(e.index).positionTag}));
      EXPECT_EQ(health.hp, e.index);
      walked.push_back(e);
    });
    return walked;
  };
  // Asked again after every round of changes, and one of them after every change: their remembered
  // answers must follow, whether they take in a single change or many at once.
  std::vector<ecs::Query> kept;
  std::vector<ecs::Query> followed;
  for (World& world : worlds) {
    kept.push_back(world.CreateQuery(With<Position, Health>{}, Without<DeadTag>{}));
    followed.push_back(world.CreateQuery(With<Position, Health>{}, Without<DeadTag>{}));
  }
  for (int round = 0; round < 40; ++round) {
    for (int step = 0; step < 150; ++step) {
      int op = std::uniform_int_distribution<int>(0, 7)(random);
      std::size_t pick = random();
      apply(0, op, pick);
      apply(1, op, pick);
      ASSERT_EQ(walk(followed[0], 0), expected(0, isLiving)) << round << " " << step;
    }
    for (int w = 0; w < 2; ++w) {
      World& world = worlds[w];
      // Before new queries sort the storage, which makes the kept ones work their answer out anew.
      ASSERT_EQ(walk(kept[w], w), expected(w, isLiving)) << round;
      auto all = world.CreateQuery(With<Position>{});
      auto living = world.CreateQuery(With<Position, Health>{}, Without<DeadTag>{});
      auto deadOnly = world.CreateQuery(With<DeadTag>{}, Without<Position>{});
      auto isDeadOnly = [](const Model& m) { return m.dead && !m.position; };
      ASSERT_EQ(ToVector(all), expected(w, [](const Model& m) { return m.position; })) << round;
      ASSERT_EQ(ToVector(living), expected(w, isLiving)) << round;
      ASSERT_EQ(ToVector(deadOnly), expected(w, isDeadOnly)) << round;
      EXPECT_EQ(living.Count(), ToVector(living).size());
      ASSERT_EQ(ToVector(kept[w]), expected(w, isLiving)) << round;
      ASSERT_EQ(walk(kept[w], w), expected(w, isLiving)) << round;
      ASSERT_EQ(walk(followed[w], w), expected(w, isLiving)) << round;
    }
    ASSERT_EQ(ToVector(worlds[0].CreateQuery(With<Position>{})),
              ToVector(worlds[1].CreateQuery(With<Position>{})));
  }
}

// Changes between two asks are taken in one by one, without working the answer out anew: an entity
// that left a key and came back sits in a new slot, a freed index taken again is another entity,
// and changes that match nothing leave the answer (and its generation) as it was.
TEST(QueryFollow, ChangesBetweenTwoAsksAreTakenInOneByOne) {
  World world;
  std::vector<Entity> e;
  for (int i = 0; i < 4; ++i) e.push_back(world.CreateEntity(Position{i, 0}, Health{i}));
  const auto query = world.CreateQuery(With<Position, Health>{}, Without<DeadTag>{});
  const auto walk = [&] {
    std::vector<std::pair<Entity, Position>> walked;
    query.ForEach<const Position>([&](Entity entity, const Position& position) { walked.emplace_back(entity, position); });
    return walked;
  };
  ASSERT_EQ(walk().size(), 4u);
  const std::uint64_t generation = query.Generation();
  world.CreateEntity(Health{9});  // no position: no match
  world.Add(e[3], DeadTag{});
  world.Remove<DeadTag>(e[3]);
  EXPECT_EQ(query.Generation(), generation);

  world.Remove<Position>(e[1]);
  world.Add(e[1], Position{1, 7});
  world.DestroyEntity(e[2]);
  const Entity again = world.CreateEntity(Position{2, 8}, Health{2});
  ASSERT_EQ(again.index, e[2].index);
  world.Add(e[0], DeadTag{});
  EXPECT_EQ(walk(), (std::vector<std::pair<Entity, Position>>{{e[1], {1, 7}}, {e[3], {3, 0}}, {again, {2, 8}}}));
  EXPECT_NE(query.Generation(), generation);

  // Asked again only after more changes than a pool keeps: it starts over and is right still.
  std::vector<Entity> kept;
  for (int i = 0; i < 3000; ++i) {
    const Entity made = world.CreateEntity(Position{i, 0}, Health{i});
    if (i % 3 == 0) {
      kept.push_back(made);
    } else {
      world.DestroyEntity(made);
    }
  }
  const auto walked = walk();
  ASSERT_EQ(walked.size(), 3 + kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(walked[3 + i].first, kept[i]);
}

TEST(QueryFilter, IncludedAndExcludedKeys) {
  World world;
  std::map<std::string, Entity> named = {
      {"P", world.CreateEntity(Position{})},
      {"P+Dead", world.CreateEntity(Position{}, DeadTag{})},
      {"P+Hero", world.CreateEntity(Position{}, HeroTag{})},
      {"P+Hero+Dead", world.CreateEntity(Position{}, HeroTag{}, DeadTag{})},
      {"Hero", world.CreateEntity(HeroTag{})},
  };
  struct Case {
    const char* what;
    ecs::Query query;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"with P", world.CreateQuery(With<Position>{}), {"P", "P+Dead", "P+Hero", "P+Hero+Dead"}},
      {"P without Dead", world.CreateQuery(With<Position>{}, Without<DeadTag>{}), {"P", "P+Hero"}},
      {"P and Hero without Dead", world.CreateQuery(With<Position, HeroTag>{}, Without<DeadTag>{}),
       {"P+Hero"}},
      {"Hero without P", world.CreateQuery(With<HeroTag>{}, Without<Position>{}), {"Hero"}},
      {"P without Dead or Hero", world.CreateQuery(With<Position>{}, Without<DeadTag, HeroTag>{}), {"P"}},
      {"excluding a key nobody has", world.CreateQuery(With<HeroTag>{}, Without<Health>{}),
       {"P+Hero", "P+Hero+Dead", "Hero"}},
      {"including a key nobody has", world.CreateQuery(With<Position, Health>{}), {}},
  };
  for (const Case& c : cases) {
    std::vector<Entity> expected;
    for (const std::string& name : c.expected) {
      expected.push_back(named.at(name));
    }
    EXPECT_EQ(ToVector(c.query), expected) << c.what;
    EXPECT_EQ(c.query.Count(), expected.size()) << c.what;
  }
}

TEST(QueryFilter, BuffersAndManagedReferencesAreKeysToo) {
  World world;
  Entity withLanes = world.CreateEntity(Position{});
  world.AddBuffer<Lane>(withLanes);
  Entity linked = world.CreateEntity(Position{});
  auto object = std::make_shared<int>(3);
  world.AddManaged(linked, std::weak_ptr<int>(object));
  world.CreateEntity(Position{});

  EXPECT_EQ(ToVector(world.CreateQuery(With<Position, ecs::Buffer<Lane>>{})), std::vector<Entity>{withLanes});
  EXPECT_EQ(ToVector(world.CreateQuery(With<ecs::Managed<int>, Position>{})), std::vector<Entity>{linked});
  EXPECT_EQ(world.CreateQuery(With<Position>{}, Without<ecs::Managed<int>, ecs::Buffer<Lane>>{}).Count(), 1u);
  world.RemoveBuffer<Lane>(withLanes);
  EXPECT_TRUE(world.CreateQuery(With<ecs::Buffer<Lane>>{}).IsEmpty());
}

TEST(QuerySnapshot, IsACopyOfTheMomentItWasTaken) {
  World world;
  Entity a = world.CreateEntity(Health{1});
  Entity b = world.CreateEntity(Health{2});
  auto query = world.CreateQuery(With<Health>{});

  std::vector<Entity> visited;
  for (Entity entity : query.Entities()) {
    visited.push_back(entity);
    if (entity == a) {
      world.CreateEntity(Health{3});  // made during the walk: not in this snapshot
      world.DestroyEntity(b);         // still listed, but reads as gone
    }
    if (entity == b) {
      EXPECT_FALSE(world.Exists(entity));
    }
  }
  EXPECT_EQ(visited, (std::vector<Entity>{a, b}));
  EXPECT_EQ(query.Count(), 2u);
}

TEST(QuerySnapshot, NestedSnapshotsOfOneQueryDoNotDisturbEachOther) {
  World world;
  for (int i = 0; i < 4; ++i) {
    world.CreateEntity(Health{i});
  }
  auto query = world.CreateQuery(With<Health>{});
  int pairs = 0;
  for (Entity outer : query.Entities()) {
    for (Entity inner : query.Entities()) {
      pairs += world.Get<Health>(outer).hp < world.Get<Health>(inner).hp;
    }
    world.CreateEntity(Position{});  // other pools change while both walks are open
  }
  EXPECT_EQ(pairs, 6);
}

TEST(QuerySnapshot, ComponentArrayFollowsTheSnapshotOrder) {
  World world;
  Entity first = world.CreateEntity(Health{5});
  world.CreateEntity(Health{6});
  world.CreateEntity(Health{7});
  world.Remove<Health>(first);
  world.Add(first, Health{4});
  std::vector<Health> values{Health{99}};
  world.CreateQuery(With<Health>{}).ToComponentArray(values);
  EXPECT_EQ(values, (std::vector<Health>{{4}, {6}, {7}}));
}

TEST(QuerySnapshot, AQueryNotMadeByAWorldIsAnError) {
  ecs::Query query;
  EXPECT_THROW(query.Entities(), ecs::EcsError);
}

TEST(QueryWalk, VisitsTheStoredComponentsInCreationOrder) {
  World world;
  std::vector<Entity> e;
  for (int i = 0; i < 5; ++i) e.push_back(world.CreateEntity(Position{i, 0}, Health{10 * i}));
  world.Add<DeadTag>(e[1]);
  world.Remove<Position>(e[3]);
  world.Add(e[3], Position{3, 0});  // back in its place
  auto living = world.CreateQuery(With<Position, Health>{}, Without<DeadTag>{});
  std::vector<Entity> visited;
  living.ForEach<Health, const Position>([&](Entity entity, Health& health, const Position& position) {
    visited.push_back(entity);
    health.hp += position.x;
  });
  EXPECT_EQ(visited, (std::vector<Entity>{e[0], e[2], e[3], e[4]}));
  EXPECT_EQ(world.Get<Health>(e[4]).hp, 44);  // written in place
  EXPECT_EQ(world.Get<Health>(e[1]).hp, 10);
  EXPECT_THROW(living.ForEach<Target>([](Entity, Target&) {}), ecs::EcsError);  // not a key of the query
}

// What a walk's callback may do to the entities still ahead of it.
TEST(QueryWalk, EntitiesThatStopMatchingBeforeTheirTurnAreSkipped) {
  struct Case {
    const char* name;
    void (*change)(World&, Entity);
  };
  const Case cases[] = {
      {"destroyed", [](World& w, Entity e) { w.DestroyEntity(e); }},
      {"component removed", [](World& w, Entity e) { w.Remove<Health>(e); }},
      {"excluded tag added", [](World& w, Entity e) { w.Add<DeadTag>(e); }},
  };
  for (const Case& c : cases) {
    World world;
    std::vector<Entity> e;
    for (int i = 0; i < 4; ++i) e.push_back(world.CreateEntity(Position{i, 0}, Health{i}));
    auto living = world.CreateQuery(With<Position, Health>{}, Without<DeadTag>{});
    std::vector<Entity> visited;
    living.ForEach<Position>([&](Entity entity, Position&) {
      visited.push_back(entity);
      if (entity == e[0]) c.change(world, e[2]);
      world.CreateEntity(Target{});  // other kinds may grow meanwhile
    });
    EXPECT_EQ(visited, (std::vector<Entity>{e[0], e[1], e[3]})) << c.name;
  }
}

TEST(QueryWalk, AddingAVisitedKindDuringTheWalkIsRefusedAndLeavesTheWorldWhole) {
  World world;
  Entity a = world.CreateEntity(Position{1, 0});
  Entity b = world.CreateEntity(Health{2});
  auto positioned = world.CreateQuery(With<Position>{});
  EXPECT_THROW(positioned.ForEach<Position>([&](Entity, Position&) { world.Add(b, Position{5, 5}); }), ecs::EcsError);
  EXPECT_FALSE(world.Has<Position>(b));
  world.Add(b, Position{5, 5});  // fine once the walk is over
  EXPECT_EQ(ToVector(positioned), (std::vector<Entity>{a, b}));
  // A snapshot of the same query taken inside a walk answers afresh.
  std::vector<std::size_t> counts;
  positioned.ForEach<const Position>([&](Entity entity, const Position&) {
    if (entity == a) world.DestroyEntity(b);
    counts.push_back(positioned.Entities().Size());
  });
  EXPECT_EQ(counts, (std::vector<std::size_t>{1}));
}

TEST(WriteTracking, ListsEveryWriteOfTheTrackedKindUntilTaken) {
  World world;
  Entity a = world.CreateEntity(Position{1, 0}, Health{1});
  Entity b = world.CreateEntity(Position{2, 0});
  world.TrackWrites<Position>();
  std::vector<std::uint32_t> written{99};
  ASSERT_TRUE(world.TakeWrites<Position>(written));
  EXPECT_TRUE(written.empty());

  world.Set(b, Position{3, 0});
  world.Add(a, Position{4, 0});
  world.Set(a, Health{7});  // another kind
  auto query = world.CreateQuery(With<Position, Health>{});
  query.ForEach<const Position>([](Entity, const Position&) {});  // reading is no write
  query.ForEach<Position>([](Entity, Position&) {});
  ASSERT_TRUE(world.TakeWrites<Position>(written));
  const auto index = [](Entity e) { return static_cast<std::uint32_t>(e.index); };
  EXPECT_EQ(written, (std::vector<std::uint32_t>{index(b), index(a), index(a)}));
  ASSERT_TRUE(world.TakeWrites<Position>(written));
  EXPECT_TRUE(written.empty());

  // More than are kept: the reader is told to start over.
  for (int i = 0; i < 70000; ++i) world.Set(a, Position{i, 0});
  EXPECT_FALSE(world.TakeWrites<Position>(written));
  EXPECT_TRUE(written.empty());
  world.Set(a, Position{0, 0});
  ASSERT_TRUE(world.TakeWrites<Position>(written));
  EXPECT_EQ(written.size(), 1u);
}

}  // namespace
