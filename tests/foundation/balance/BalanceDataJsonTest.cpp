/*
 * Pins down how balance text becomes a BalanceData and goes back to JSON: lenient where members
 * are missing or unknown, strict where a value has the wrong kind or does not fit its field.
 * Accepted documents come first, then the nesting limit, then a table of refused texts with the
 * error each has to give. The last test goes the other way, from a filled record through Write and
 * dumped text back through Parse. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "foundation/balance/BalanceDataJson.h"

namespace {

TEST(BalanceDataJsonTest, MissingMembersDefaultUnknownOnesAreIgnoredEnumsAreNumbers) {
  // Several members stand for one reading rule each: notAField has no counterpart and is skipped,
  // null reads as if the member were missing, and 15 is kept as a combination of flags (All is 7,
  // Boss adds 8).
  const BalanceData data = BalanceDataJson::Parse(R"({
    "version": 2, "notAField": {"x": 1},
    "cards": [{"type": 5, "category": 1, "targetingFilter": 15, "hero": {"skills": [{"id": 3, "usage": 4}]}}],
    "common": {"startingCards": null, "nexusHp": []},
    "shop": {"products": [{"id": null, "resources": [{"category": 4, "cardType": 5}]}]}
  })");
  EXPECT_EQ(data.version, 2);
  const CardData& card = data.cards[0];
  EXPECT_EQ(card.category, CardCategory::Hero);
  EXPECT_EQ(card.targetingFilter, TargetingFilter::All | TargetingFilter::Boss);
  EXPECT_EQ(card.hero.skills[0].usage, SkillUsage::OnDied);
  // attackSpeed, incAttackPerLevel and key are not in the text, so they show three defaults: zero,
  // an absent list and an empty text.
  EXPECT_EQ(card.hero.attackSpeed, 0.0f);
  EXPECT_TRUE(card.hero.incAttackPerLevel.IsAbsent());
  EXPECT_TRUE(card.key.empty());
  EXPECT_TRUE(data.common.startingCards.IsAbsent()) << "null reads as absent";
  EXPECT_FALSE(data.common.nexusHp.IsAbsent()) << "an empty list is present";
  EXPECT_TRUE(data.bots.IsAbsent());
  EXPECT_TRUE(data.shop.products[0].id.empty());
  EXPECT_EQ(data.shop.products[0].resources[0],
            (Core::GameResource{.category = GameResourceCategory::Card, .cardType = 5}));
}

TEST(BalanceDataJsonTest, NumbersAreReadExactlyWithinTheirFieldsRange) {
  // 2.0 still counts as a whole number, while 1.5 is refused further down. startTime needs more
  // than 32 bits, and -2147483648 is the lowest 32-bit int, so a range check that is off by one at
  // the bottom fails here.
  const BalanceData data = BalanceDataJson::Parse(
      R"({"version": 2.0, "season": {"startTime": 1735689600000}, "common": {"laneOffset": 1, "tickPerSecond": -2147483648}})");
  EXPECT_EQ(data.version, 2);
  EXPECT_EQ(data.season.startTime, 1735689600000);
  EXPECT_EQ(data.common.laneOffset, 1.0f);
  EXPECT_EQ(data.common.tickPerSecond, -2147483648);
}

// An unknown member of arrays within arrays, `depth` levels in all with the document.
std::string Nested(int depth) {
  // The enclosing object is the first level, hence depth - 1 brackets: a depth of 3 gives one
  // object around two arrays.
  return R"({"notAField": )" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

TEST(BalanceDataJsonTest, NestingIsBoundedAtItsLimitExactly) {
  // The arrays sit under a member the reader ignores, so the limit has to hold for skipped content
  // too.
  EXPECT_NO_THROW(BalanceDataJson::Parse(Nested(JsonMembers::MaxDepth)));
  EXPECT_THROW(BalanceDataJson::Parse(Nested(JsonMembers::MaxDepth + 1)), JsonReadError);
}

TEST(BalanceDataJsonTest, RefusesWhatCannotBeReadAndNamesTheMember) {
  const struct {
    std::string text;
    // Looked for as a substring, so a row may leave out the end of a message. Paths count list
    // items from 0.
    const char* message;
  } cases[] = {
      {R"({"version": "1"})", "version: a number is expected, not string"},
      {R"({"cards": [{}, {"hero": {"attackSpeed": true}}]})", "cards[1].hero.attackSpeed: a number is expected"},
      {R"({"common": {"nexusHp": [1, "x"]}})", "common.nexusHp[1]: a number is expected"},
      {R"({"cards": {"type": 1}})", "cards: a list is expected, not object"},
      {R"({"cards": [3]})", "cards[0]: an object is expected, not number"},
      {R"({"cards": [{"hidden": 1}]})", "cards[0].hidden: true or false is expected"},
      {R"({"cards": [{"key": 7}]})", "cards[0].key: a text is expected"},
      {R"({"version": 1.5})", "version: a whole number is expected"},
      {R"({"version": 1e20})", "version: the number 1e+20 is out of range"},
      {R"({"version": 3000000000})", "version: the number 3000000000 is too large"},
      {R"({"version": -3000000000})", "version: the number -3000000000 is out of range"},
      {R"({"common": {"laneOffset": 1e39}})", "common.laneOffset: the number 1e+39 is out of range"},
      {R"({"season": {"startTime": 1e19}})", "season.startTime: the number 1e+19 is out of range"},
      {R"({"shop": {"products": [{"resources": [{"point": "a"}]}]}})", "shop.products[0].resources[0].point"},
      {R"({"cards": [{"type": 4}, {"type": 4}]})", "cards[1].type: the card type 4 is already taken"},
      {R"([])", "an object is expected, not array"},
      {R"({"version": )", "not valid JSON"},
      {"", "not valid JSON"},
      {R"({"version": 1e400})", "not valid JSON"},
      {R"({"common": {"laneOffset": -1e400}})", "not valid JSON"},
      {Nested(20000), "nested deeper than 128 levels"},
  };
  // A row that fails does not stop the loop. An exception of another type than JsonReadError is
  // not caught here and would end the test at that row.
  for (const auto& c : cases) {
    try {
      BalanceDataJson::Parse(c.text);
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const JsonReadError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.text << ": " << error.what();
    }
  }
}

TEST(BalanceDataJsonTest, WritesEveryFieldAndReadsBackTheSameValues) {
  BalanceData data;
  data.version = 9;
  data.common.nexusHp = {100, 200};
  CardData card;
  card.key = "Knight";
  card.type = 3;
  card.targetingFilter = TargetingFilter::Ground | TargetingFilter::Boss;
  card.hero.attackSpeed = 0.8f;
  data.cards = {card};
  const nlohmann::json json = BalanceDataJson::Write(data);
  EXPECT_TRUE(json.at("mission").at("eventMissions").is_array()) << "an absent list is written as []";
  EXPECT_EQ(json.at("cards")[0].at("targetingFilter"), 9);
  // The count is kept by hand: a field added to the written hero needs a new number here.
  EXPECT_EQ(json.at("cards")[0].at("hero").size(), 31u) << "every field of HeroData";

  // Going through dump() covers the text form as well. The float 0.8f is not exactly 0.8, yet the
  // comparison below is exact, so no digits may be lost on the way.
  const BalanceData back = BalanceDataJson::Parse(json.dump());
  EXPECT_EQ(back.version, 9);
  EXPECT_EQ(back.common.nexusHp.Items(), data.common.nexusHp.Items());
  EXPECT_EQ(back.cards[0].key, "Knight");
  EXPECT_EQ(back.cards[0].targetingFilter, card.targetingFilter);
  EXPECT_EQ(back.cards[0].hero.attackSpeed, 0.8f);
}

}  // namespace
