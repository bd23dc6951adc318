#include "battle/simulation/rules/UnitIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "battle/simulation/components/ParameterComponent.h"
#include "platform/ecs/World.h"

namespace {

using Key = std::tuple<int, int, int, int, std::uint64_t>;  // x, id, number, playerNo, serial

// Units that walk, turn, change sides, die and come in, against the index's promise: each group
// lists its units as a sort of the whole field would, whatever mix of changes came since it last
// caught up.
TEST(UnitIndexTest, GroupsStaySortedAsAFreshSortWouldHaveThemThroughAnyChanges) {
  ecs::World world;
  const ecs::Query units = world.CreateQuery(ecs::With<ParameterComponent>{});
  UnitIndex index;
  index.Bind(world, units);
  std::mt19937 random(7);
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  std::vector<ecs::Entity> live;
  const auto spawn = [&] {
    ParameterComponent unit;
    unit.unitType = pick(0, 9) == 0 ? UnitType::Nexus : UnitType::Hero;
    unit.team = pick(0, 1) == 0 ? TeamType::Red : TeamType::Blue;
    unit.position.x = pick(0, 20) * 100;  // few places, so ties are common
    unit.id = pick(1, 5);
    unit.number = pick(0, 2);
    unit.playerNo = pick(0, 1);
    unit.hp = unit.maxHp = 100;
    live.push_back(world.CreateEntity(unit));
  };
  for (int i = 0; i < 40; ++i) spawn();
  for (int round = 0; round < 300; ++round) {
    for (int step = pick(1, 12); step > 0; --step) {
      const int op = pick(0, 9);
      if (op == 0 || live.empty()) {
        spawn();
        continue;
      }
      const std::size_t at = static_cast<std::size_t>(pick(0, static_cast<int>(live.size()) - 1));
      ParameterComponent unit = world.Get<ParameterComponent>(live[at]);
      if (op == 1) {
        world.DestroyEntity(live[at]);
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
        continue;
      }
      if (op == 2) unit.team = unit.team == TeamType::Red ? TeamType::Blue : TeamType::Red;
      if (op == 3) unit.id = pick(1, 5);
      if (op == 4) unit.hp = pick(1, 100);
      if (op >= 5) unit.position.x += pick(-3, 3) * (op == 9 ? 500 : 50);  // mostly a step, now and then far
      world.Set(live[at], unit);
    }
    ASSERT_TRUE(index.Refresh());
    for (const UnitIndex::Group& group : index.Groups()) {
      std::vector<Key> expected;
      for (const ecs::Entity entity : live) {
        const ParameterComponent& unit = world.Get<ParameterComponent>(entity);
        if (unit.team != group.team || (unit.unitType == UnitType::Nexus) != group.nexus) continue;
        expected.emplace_back(unit.position.x, unit.id, unit.number, unit.playerNo, world.Serial(entity));
      }
      std::sort(expected.begin(), expected.end());
      std::vector<Key> listed;
      for (const UnitIndex::Entry& entry : group.entries) {
        listed.emplace_back(entry.x, entry.id, entry.number, entry.playerNo, entry.serial);
        EXPECT_EQ(entry.hp, world.Get<ParameterComponent>(entry.entity).hp) << round;
      }
      ASSERT_EQ(listed, expected) << "round " << round;
    }
  }
}

}  // namespace
