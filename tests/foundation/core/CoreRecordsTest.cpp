/*
 * Checks the value behaviour of the core records: equality, hashing, shared lists and the lookups
 * built on them. The equality tests hand one original and a set of single-field edits to a shared
 * helper, which applies each edit to a fresh copy and names the field whose change went unnoticed.
 * The other tests pin exact results, such as the hash arithmetic, the numbering of commands and
 * the answers for unknown players, absent lists and unknown mission types.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/core/BattleCommand.h"
#include "foundation/core/BattleInfo.h"
#include "foundation/core/BattleStepData.h"
#include "foundation/core/Card.h"
#include "foundation/core/DailyRecord.h"
#include "foundation/core/Deck.h"
#include "foundation/core/EventMissionRecord.h"
#include "foundation/core/HashCode.h"
#include "foundation/core/Mail.h"
#include "foundation/core/RecordExtensions.h"
#include "foundation/core/SeasonRecord.h"
#include "foundation/core/SpecialShopProduct.h"
#include "foundation/core/TotalRecord.h"
#include "foundation/core/User.h"

namespace {

// One edit of a record, with the label that is printed when the comparison does not notice it.
template <class R>
struct Variation {
  const char* field;
  std::function<void(R&)> change;
};

// Every listed change makes the record unequal to the original; equal records hash alike.
template <class R>
void ExpectEachFieldCounts(const R& original, const std::vector<Variation<R>>& variations) {
  R copy = original;
  EXPECT_TRUE(copy == original);
  EXPECT_EQ(copy.GetHashCode(), original.GetHashCode());
  for (const Variation<R>& v : variations) {
    // Each edit starts again from the untouched original, so an earlier change cannot hide that a
    // later one is ignored.
    R changed = original;
    v.change(changed);
    // The hashes of the changed records are not compared, because unequal records may share a
    // hash.
    EXPECT_FALSE(changed == original) << v.field;
    EXPECT_TRUE(changed != original) << v.field;
  }
}

TEST(CoreRecords, EqualityComparesEveryDeclaredField) {
  const Core::Card card{"c1", "u1", 5, 2, 30};
  ExpectEachFieldCounts<Core::Card>(card, {{"_id", [](auto& r) { r._id = "c2"; }},
                                           {"userId", [](auto& r) { r.userId.clear(); }},
                                           {"type", [](auto& r) { r.type = 6; }},
                                           {"level", [](auto& r) { r.level = 3; }},
                                           {"exp", [](auto& r) { r.exp = 0; }}});

  Core::BattlePlayerInfo player{"u1", "Kim", 3, 4, 120, TeamType::Blue, {Tuple(1, 2)}, false};
  ExpectEachFieldCounts<Core::BattlePlayerInfo>(
      player, {{"userId", [](auto& r) { r.userId = "u2"; }},
               {"name", [](auto& r) { r.name = "Lee"; }},
               {"avatar", [](auto& r) { r.avatar = 0; }},
               {"tier", [](auto& r) { r.tier = 5; }},
               {"lp", [](auto& r) { r.lp = 121; }},
               {"team", [](auto& r) { r.team = TeamType::Red; }},
               {"cards (another list with the same items)", [](auto& r) { r.cards = {Tuple(1, 2)}; }},
               {"isBot", [](auto& r) { r.isBot = true; }}});

  Core::SeasonRecord season;
  // Filled first so that emptying the list in the edits below is a real change.
  season.rewardsReceived = {Core::SeasonRewardRecord{0, 1, 10}};
  ExpectEachFieldCounts<Core::SeasonRecord>(season, {{"season", [](auto& r) { r.season = 2; }},
                                                     {"highCoopWave", [](auto& r) { r.highCoopWave = 7; }},
                                                     {"rewardsReceived", [](auto& r) { r.rewardsReceived = {}; }},
                                                     {"endRewardReceived", [](auto& r) { r.endRewardReceived = true; }},
                                                     {"upgraded", [](auto& r) { r.upgraded = true; }}});

  ExpectEachFieldCounts<Core::SpecialShopProduct>(Core::SpecialShopProduct{"p", "u", 1, 2, 3, 4},
                                                  {{"_id", [](auto& r) { r._id = "q"; }},
                                                   {"amount", [](auto& r) { r.amount = 9; }},
                                                   {"stock", [](auto& r) { r.stock = 0; }}});

  // The counters sit in a shared base; they count for each record all the same.
  Core::DailyRecord daily;
  daily.coopWinCount = 2;
  ExpectEachFieldCounts<Core::DailyRecord>(daily, {{"coopWinCount", [](auto& r) { r.coopWinCount = 3; }},
                                                   {"expireTime", [](auto& r) { r.expireTime = 1; }},
                                                   {"maxDualWinStreak", [](auto& r) { r.maxDualWinStreak = 1; }}});
}

TEST(CoreRecords, NullIsTheAllDefaultValueAndCopiesShareLists) {
  EXPECT_TRUE(Core::Card{} == Core::Card::Null);
  EXPECT_TRUE(Core::Deck{} == Core::Deck::Null);
  EXPECT_TRUE(Core::SeasonRecord{} == Core::SeasonRecord::Null);
  EXPECT_TRUE(Core::BattleStepData{} == Core::BattleStepData::Null);
  EXPECT_TRUE(Core::Deck::Null.cards.IsAbsent());

  Core::Deck deck{"u", 1, {"a", "b"}};
  // Copying a deck shares its card list: both decks return the same Items() address until one is
  // given a new list. The new list holds the same two texts, yet the decks are then unequal.
  Core::Deck copy = deck;
  EXPECT_TRUE(copy == deck);
  EXPECT_EQ(&copy.cards.Items(), &deck.cards.Items());
  copy.cards = {"a", "b"};
  EXPECT_FALSE(copy == deck) << "lists compare by identity";
}

TEST(CoreRecords, StepDataIgnoresTheSenderIdAndComparesCommandsByList) {
  const SharedList<Core::BattleCommand> cmds = {Core::BattleCommand{0, 1, 5, 1, 0, 120}};
  const Core::BattleStepData a{"alice", 3, 60, 0xDEADBEEFu, cmds};
  Core::BattleStepData b = a;
  // A different id must change neither the equality nor the hash. If it went into the hash alone,
  // equal steps would hash differently.
  b.id = "bob";
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());

  // Differs from the original in the lowest bit only, and that is enough to make the steps
  // unequal.
  b.randState = 0xDEADBEEEu;
  EXPECT_FALSE(a == b);
  // Copying back restores randState and the shared list, so the new list assigned next is the only
  // reason left for the inequality.
  b = a;
  b.cmds = {Core::BattleCommand{0, 1, 5, 1, 0, 120}};
  EXPECT_FALSE(a == b);
}

TEST(CoreRecords, HashCombinesInDeclarationOrderWithWrappingArithmetic) {
  // h = 7; h = h * 397 ^ -1; h = h * 397 ^ 3 (the last step wraps past 32 bits).
  std::uint32_t h = 7u;
  // Worked through: 7 * 397 is 2779, and the XOR with all ones turns it into -2780 as a signed
  // value. Times 397 that is -1103660, and XOR 3 gives -1103657. Unsigned arithmetic is used
  // because it wraps by definition, while signed overflow is undefined.
  h = h * 397u ^ 0xFFFFFFFFu;
  h = h * 397u ^ 3u;
  EXPECT_EQ(Core::HashCode::Combine(7, -1, 3), static_cast<int>(h));
  // The order counts: 1 then 2 gives 397 ^ 2 = 399, while 2 then 1 gives 794 ^ 1 = 795.
  EXPECT_NE(Core::HashCode::Combine(1, 2), Core::HashCode::Combine(2, 1));

  // What is equal hashes equal: absent texts and lists as 0, every NaN alike, -0 as +0.
  EXPECT_EQ(Core::HashCode::Of(std::string()), 0u);
  EXPECT_EQ(Core::HashCode::Of(SharedList<int>()), 0u);
  EXPECT_EQ(Core::HashCode::Of(std::nanf("1")), Core::HashCode::Of(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_EQ(Core::HashCode::Of(-0.0f), Core::HashCode::Of(0.0f));
  // The upper half of a 64-bit value counts too: high word 1 and low word 2 give 3, where plain
  // truncation would give 2.
  EXPECT_EQ(Core::HashCode::Of(std::int64_t{0x0000000100000002}), 3u);
}

TEST(CoreRecords, BattleCommandCreateNumbersCommandsAcrossBattles) {
  const BattleCard card{1, 9, 12, 3, 2};
  // The counter belongs to no single battle and may already have advanced, so the expected ids are
  // relative to its value here.
  const int seed = Core::BattleCommand::IdSeed();
  // Tick 100 at 20 ticks per second: one second later is tick 120.
  const Core::BattleCommand first = Core::BattleCommand::Create(100, card, 20);
  const Core::BattleCommand second = Core::BattleCommand::Create(100, card, 20);
  EXPECT_EQ(first.id, seed + 1);
  EXPECT_EQ(second.id, seed + 2);
  EXPECT_EQ(first.tick, 120);
  EXPECT_EQ(second.tick, 120);
  EXPECT_EQ(first.playerNo, 1);
  EXPECT_EQ(first.type, 12);
  EXPECT_EQ(first.level, 3);
  EXPECT_EQ(first.stack, 2);
  EXPECT_EQ(Core::BattleCommand::IdSeed(), seed + 2);
}

// The tiers are 3, 7 and 5. The highest sits in the middle, so a search that merely took the first
// or the last player would be caught.
Core::BattleInfo ThreePlayers() {
  Core::BattleInfo info;
  info.type = "Coop";
  info.players = {Core::BattlePlayerInfo{"a", "A", 0, 3, 0, TeamType::Red, {}, false},
                  Core::BattlePlayerInfo{"b", "B", 0, 7, 0, TeamType::Blue, {}, false},
                  Core::BattlePlayerInfo{"c", "C", 0, 5, 0, TeamType::Blue, {}, true}};
  return info;
}

TEST(CoreRecords, BattleInfoLookups) {
  const Core::BattleInfo info = ThreePlayers();
  EXPECT_EQ(info.GetHighTier(), 7);
  // A player's number is the zero-based position in the list, so "b" is 1 and the valid numbers
  // here are 0 to 2.
  EXPECT_EQ(info.GetPlayerNo("b"), 1);
  EXPECT_EQ(info.GetTeam("a"), TeamType::Red);
  EXPECT_EQ(info.GetTeam("nobody"), TeamType::None);
  EXPECT_EQ(info.GetTeamByPlayerNo(2), TeamType::Blue);
  EXPECT_EQ(info.GetTeamByPlayerNo(-1), TeamType::None);
  EXPECT_EQ(info.GetTeamByPlayerNo(3), TeamType::None);
  try {
    // An id missing from a filled list throws, whereas GetTeam answers None for it. On the
    // default-constructed info further down GetPlayerNo returns -1 instead, so callers have to
    // handle both outcomes.
    info.GetPlayerNo("zed");
    FAIL() << "an unknown player must fail";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "zed is not player.");
  }

  const Core::BattleInfo none;
  EXPECT_EQ(none.GetHighTier(), -1);
  EXPECT_EQ(none.GetPlayerNo("a"), -1);
  EXPECT_EQ(none.GetTeam("a"), TeamType::None);
  EXPECT_EQ(none.GetTeamByPlayerNo(0), TeamType::None);
  // A list that is present but empty gives the same -1 as the default-constructed info.
  Core::BattleInfo empty;
  empty.players = SharedList<Core::BattlePlayerInfo>(std::vector<Core::BattlePlayerInfo>{});
  EXPECT_EQ(empty.GetHighTier(), -1);
}

TEST(CoreRecords, MissionCountersByType) {
  Core::TotalRecord total;
  total.dualWinCount = 1;
  total.dualPlayCount = 2;
  total.coopWinCount = 3;
  total.coopPlayCount = 4;
  total.playCount = 5;
  total.adWatchCount = 6;
  total.normalLootBoxOpenCount = 7;
  total.premiumLootBoxOpenCount = 8;
  total.loginCount = 9;
  total.levelUpCount = 10;
  // 99 lies outside 1 to 10, so a mission type that read this field by mistake would fail the
  // loop.
  total.maxTrophy = 99;
  // The type's number is the counter's value, so one table checks every branch.
  for (int type = 1; type <= 10; ++type) {
    EXPECT_EQ(RecordExtensions::GetCount(total, static_cast<MissionType>(type)), type) << type;
  }
  EXPECT_EQ(RecordExtensions::GetCount(total, MissionType::None), 0);
  // A number without a matching mission type counts as 0, just like None, and does not throw.
  EXPECT_EQ(RecordExtensions::GetCount(total, static_cast<MissionType>(42)), 0);

  Core::EventMissionRecord event;
  event.coopWinCount = 4;
  EXPECT_EQ(RecordExtensions::GetCount(event, MissionType::CoopWinCount), 4);
}

TEST(CoreRecords, SeasonRewardsTaken) {
  Core::SeasonRecord record;
  EXPECT_EQ(SeasonRecordExtensions::GetFreeRewardsReceivedCount(record), 0);
  EXPECT_FALSE(SeasonRecordExtensions::IsReceivedReward(record, SeasonRewardCategory::Free, 1));

  // The first value of each entry is the category and the second the reward asked for. Two entries
  // are Free, hence the count of 2. Premium 2 must stay false although a Free entry with 2 exists,
  // because both values have to match.
  record.rewardsReceived = {Core::SeasonRewardRecord{0, 1, 0}, Core::SeasonRewardRecord{1, 1, 0},
                            Core::SeasonRewardRecord{0, 2, 0}};
  EXPECT_EQ(SeasonRecordExtensions::GetFreeRewardsReceivedCount(record), 2);
  EXPECT_TRUE(SeasonRecordExtensions::IsReceivedReward(record, SeasonRewardCategory::Premium, 1));
  EXPECT_FALSE(SeasonRecordExtensions::IsReceivedReward(record, SeasonRewardCategory::Premium, 2));
}

}  // namespace
