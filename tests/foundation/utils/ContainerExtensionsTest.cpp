/*
 * Exercises the container helpers on absent, plain, shared and throwing input, and the running id
 * that tween sequences receive. The container tests compare results against small literal lists
 * and share no state. The tween ids do carry over from one call to the next, so their test
 * measures from the first id it draws. FakeTweens and FakeSequence replace a tween library so that
 * the id given to a sequence can be read back.
 */
#include "foundation/utils/ContainerExtensions.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/utils/TweenUtils.h"

namespace {

using CE = ContainerExtensions;

struct Item {
  int key = 0;
  std::string name;
  // EXPECT_EQ on items and on vectors of items needs this comparison.
  bool operator==(const Item&) const = default;
};

TEST(ContainerExtensions, AbsentContainersCountAsEmpty) {
  const std::shared_ptr<std::vector<int>> absent;
  const std::vector<int>* none = nullptr;
  // Accepts whatever it is given, so a zero or -1 below can come only from the absent container.
  auto any = [](int) { return true; };

  EXPECT_EQ(CE::Count(absent, any), 0);
  EXPECT_EQ(CE::Count(none, any), 0);
  EXPECT_FALSE(CE::Exists(absent, any));
  EXPECT_EQ(CE::Find(absent, any), -1);
  EXPECT_EQ(CE::FindValue(absent, any), 0);
  EXPECT_TRUE(CE::Transform(absent, [](int v) { return v * 2; }).empty());
  EXPECT_TRUE(CE::Filter(none, any).empty());
  int calls = 0;
  CE::ForEach(none, [&](int) { ++calls; });
  EXPECT_EQ(calls, 0);
}

TEST(ContainerExtensions, LookupsVisitInContainerOrder) {
  const std::vector<Item> items = {{1, "a"}, {2, "b"}, {2, "c"}, {3, "d"}};
  auto key2 = [](const Item& i) { return i.key == 2; };
  auto key9 = [](const Item& i) { return i.key == 9; };

  // Indexes 1 and 2 both hold key 2, and the first is the one reported.
  EXPECT_EQ(CE::Find(items, key2), 1);
  EXPECT_EQ(CE::Find(items, key9), -1);
  EXPECT_EQ(CE::FindValue(items, key2), (Item{2, "b"}));
  EXPECT_EQ(CE::FindValue(items, key9), Item{});
  EXPECT_EQ(CE::Count(items, key2), 2);
  EXPECT_TRUE(CE::Exists(items, key2));
  EXPECT_FALSE(CE::Exists(items, key9));
  EXPECT_EQ(CE::Transform(items, [](const Item& i) { return i.name; }),
            (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(CE::Filter(items, key2), (std::vector<Item>{{2, "b"}, {2, "c"}}));
}

TEST(ContainerExtensions, ForEachWithAPredicateStopsAfterTheFirstFalse) {
  const auto list = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3, 4});
  std::vector<int> seen;
  CE::ForEach(list, [&](int v) {
    seen.push_back(v);
    // 1 gives true and the visit goes on; 2 is recorded before its false ends it, so 3 and 4 are
    // not seen.
    return v < 2;
  });
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));

  seen.clear();
  CE::ForEach(*list, [&](int v) { seen.push_back(v); });
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
}

TEST(ContainerExtensions, MergeAndCallbackErrors) {
  EXPECT_EQ(CE::Merge<int>({1, 2}, {3}), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(CE::Merge<int>({1, 2}, {}), (std::vector<int>{1, 2}));

  const std::vector<int> values = {1, 2, 3};
  int visited = 0;
  // The exception leaves Count at the second value, so 3 is not visited.
  EXPECT_THROW(CE::Count(values,
                         [&](int v) {
                           ++visited;
                           if (v == 2) throw std::runtime_error("callback failed");
                           return true;
                         }),
               std::runtime_error);
  EXPECT_EQ(visited, 2);
}

struct FakeSequence {
  int id = 0;
  // Returns the sequence itself, as chained tween setters do.
  FakeSequence& SetId(int value) {
    id = value;
    return *this;
  }
};
struct FakeTweens {
  static FakeSequence NewSequence() { return {}; }
};

TEST(TweenUtils, IdsStartAtOneAndNeverRepeat) {
  const int first = TweenUtils::GenerateId();
  EXPECT_GE(first, 1);
  EXPECT_EQ(TweenUtils::GenerateId(), first + 1);
  EXPECT_EQ(TweenUtils::Sequence<FakeTweens>().id, first + 2);
}

}  // namespace
