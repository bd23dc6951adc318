/*
 * Tests the strict and the consistency check of a balance document by breaking the built-in one
 * and looking at the problems reported. The document is parsed once for the suite, and a case
 * changes a copy of it. The strict check gets JSON text and must answer with an exact list; the
 * consistency check gets the data read into the model, and its answer is mostly searched for a
 * path or phrase. Most cases name their spot by JSON pointer, which a helper turns into the path
 * form that the problems use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/balance/BalanceDataCheck.h"
#include "foundation/balance/BalanceDataJson.h"
#include "foundation/balance/BuiltInText.h"

namespace {

using nlohmann::json;

// The built-in document with one change, so that a check's answer shows that one fault.
class BalanceDataCheckTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { base = new json(json::parse(BuiltInBalanceText())); }
  static void TearDownTestSuite() { delete base; }

  // Finds the card by key, so cases do not depend on the order of the list: a key at index 3 gives
  // "/cards/3". An unknown key fails the test but still returns a pointer, so the rest runs on.
  static std::string CardPath(const std::string& key) {
    const json& cards = base->at("cards");
    for (std::size_t i = 0; i < cards.size(); ++i) {
      if (cards[i].at("key") == key) return "/cards/" + std::to_string(i);
    }
    ADD_FAILURE() << "no card " << key;
    return "/cards/0";
  }
  static std::string ToPath(std::string pointer) {  // "/cards/3/hero" -> "cards[3].hero"
    std::string path;
    // Starts at 1 to skip the leading slash. In "/cards/3/hero" the part "3" begins with a digit
    // and becomes an index, while "hero" gets a dot and "cards", being first, does not. After the
    // last part find gives npos, which is held to the size, so the next start lies past the end
    // and the loop stops.
    for (std::size_t at = 1; at <= pointer.size();) {
      const std::size_t next = std::min(pointer.find('/', at), pointer.size());
      const std::string part = pointer.substr(at, next - at);
      if (!part.empty() && std::isdigit(static_cast<unsigned char>(part[0]))) {
        path += "[" + part + "]";
      } else {
        path += (path.empty() ? "" : ".") + part;
      }
      at = next + 1;
    }
    return path;
  }
  // Matches part of a problem's text, so the path of a list also finds a problem reported deeper
  // inside it.
  static bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
    for (const std::string& problem : problems) {
      if (problem.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // The consistency problems of the built-in document with the member at `pointer` set to `value`.
  static std::vector<std::string> ConsistencyWith(const std::string& pointer, const json& value) {
    json document = *base;
    // This operator[] makes a member that is absent, so a misspelt pointer would not fail here but
    // leave the real value unchanged.
    document[json::json_pointer(pointer)] = value;
    BalanceData data;
    from_json(document, data);
    return BalanceDataCheck::Consistency(data);
  }

  // Exists only between the suite's set-up and tear-down, so CardPath cannot serve static
  // initialisers.
  static json* base;
};

json* BalanceDataCheckTest::base = nullptr;

TEST_F(BalanceDataCheckTest, StrictCheckFindsMisspeltMissingAndNullMembers) {
  const std::string hero = CardPath("Archers") + "/hero";
  const struct {
    const char* what;
    std::function<void(json&)> change;
    std::vector<std::string> problems;
  } cases[] = {
      {"a misspelt member",
       [&](json& d) {
         // Copied before the erase; read afterwards, operator[] would bring attackSpeed back as
         // null.
         d[json::json_pointer(hero)]["atackSpeed"] = d[json::json_pointer(hero + "/attackSpeed")];
         d[json::json_pointer(hero)].erase("attackSpeed");
       },
       {ToPath(hero) + ".atackSpeed: not a field of the model", ToPath(hero) + ".attackSpeed: missing"}},
      {"a missing section", [](json& d) { d.erase("ad"); }, {"ad: missing"}},
      {"a missing member deep in a list",
       [](json& d) { d["coop"]["waves"][2]["normalSpawners"][0].erase("spawnDelay"); },
       {"coop.waves[2].normalSpawners[0].spawnDelay: missing"}},
      {"a null list", [](json& d) { d["emotes"] = nullptr; }, {"emotes: missing (null)"}},
      {"a null text", [&](json& d) { d[json::json_pointer(CardPath("Archers") + "/key")] = nullptr; },
       {ToPath(CardPath("Archers")) + ".key: missing (null)"}},
      {"a member of the wrong kind", [](json& d) { d["common"]["maxCard"] = "four"; },
       {"common.maxCard: a number is expected, not string"}},
  };
  for (const auto& c : cases) {
    json document = *base;
    c.change(document);
    // Compares whole lists, so order and number count too: the misspelt member must come before
    // the missing one, with nothing else reported.
    EXPECT_EQ(BalanceDataCheck::Strict(document.dump()), c.problems) << c.what;
  }
}

TEST_F(BalanceDataCheckTest, ConsistencyCheckFindsWhatTheBattleCannotPlay) {
  // Only the card is found by key. The indices after it are fixed, so reordering skills or actions
  // in the built-in document means changing these pointers.
  const std::string sapperMove = CardPath("Sapper") + "/hero/skills/0/actions/0/move";
  const std::string griffinMove = CardPath("GriffinRider") + "/hero/skills/0/actions/0/move";
  const std::string summon = CardPath("Necromancer") + "/hero/skills/0/actions/0/summon/types/0/x";
  const std::string bombAoe = CardPath("Bomber") + "/hero/skills/0/projectiles/0/aoeData/keepTime";
  const std::string reshape = CardPath("YoungTroll") + "/hero/skills/0/actions/0/statusEffects/0/reshapeAbility/transformType";
  const struct {
    std::string pointer;
    json value;
  } cases[] = {
      {CardPath("Archers") + "/hero/attackSpeed", 0},
      {CardPath("Archers") + "/hero/moveSpeed", 0},
      {CardPath("Archers") + "/hero/spawnCount", 0},
      {sapperMove + "/time", 0},
      {griffinMove + "/hitInterval", 0.01},
      {summon, 12345},
      {bombAoe, 0.01},
      {reshape, 5001},
      {CardPath("Archers") + "/hero/skills", json::array({{{"id", 1}, {"usage", 1}, {"actions", json::array()}}})},
      {CardPath("Swordsman") + "/hero/skills/0/actions/0/type", 9},
      {CardPath("Swordsman") + "/tier", 5},
      {CardPath("Meteor") + "/spell/stacks", json::array()},
      {CardPath("StarFall") + "/spell/stacks", json::array({{{"stack", 1}}, {{"stack", 2}}, {{"stack", 3}}})},
      {"/common/tickPerSecond", 0},
      {"/common/syncIntervalTick", 11},
      {"/common/nexusAttackSpeed", 0},
      {"/common/maxDecAttackSpd", -1},
      {"/common/nexusHp", json::array()},
      {"/dual/energyChargeTime", 0},
      {"/dual/nexusActions/1/time", 100},
      {"/coop/waves/0/normalSpawnCount", 100},
      {"/coop/waves/0/normalSpawners/0/type", 5001},
      {"/coop/waves", json::array()},
      {"/bots/0/thinkDelay", 0},
      {"/season/intervalDays", 0},
      {"/t4CardLevels", json::array()},
  };
  for (const auto& c : cases) {
    const auto problems = ConsistencyWith(c.pointer, c.value);
    const std::string at = ToPath(c.pointer);
    // Asks only that the changed path is named, since one bad value may upset other rules as well.
    EXPECT_TRUE(Mentions(problems, at)) << at << " = " << c.value.dump() << " passed: " << problems.size() << " problems";
  }
}

// Times and counts at the ends of their ranges: the check converts and adds as the battle does,
// held to the int range, so it neither misjudges them nor overflows on them.
TEST_F(BalanceDataCheckTest, ConsistencyCheckJudgesExtremeTimesAndCountsAsTheBattleRunsThem) {
  const std::string sapperMove = CardPath("Sapper") + "/hero/skills/0/actions/0/move";
  const std::string bombAoe = CardPath("Bomber") + "/hero/skills/0/projectiles/0/aoeData/keepTime";
  const std::string summon = CardPath("Necromancer") + "/hero/skills/0/actions/0/summon/types";
  const struct {
    std::string pointer;
    json value;
    std::string problemAt;  // empty: the value is fine
    std::string problem;
  } cases[] = {
      // A float second count whose ticks overflow float: the battle counts the last int tick.
      {sapperMove + "/time", 3e38, "", ""},
      {bombAoe, 3e38, "", ""},
      {bombAoe, -3e38, ToPath(bombAoe), "must last at least one tick"},
      {"/common/syncIntervalTick", 2147483647, "common.syncIntervalTick", "two intervals must fit"},
      {summon + "/0/y", 2147483647, "", ""},
  };
  for (const auto& c : cases) {
    const auto problems = ConsistencyWith(c.pointer, c.value);
    const std::string at = ToPath(c.pointer);
    SCOPED_TRACE(at + " = " + c.value.dump());
    if (c.problemAt.empty()) {
      // No problem at all is allowed here, which also requires the rest of the built-in document
      // to be consistent.
      EXPECT_EQ(problems, std::vector<std::string>{});
    } else {
      // Path and reason are matched together: -3e38 must be turned down for lasting less than a
      // tick, not for another fault at the same place.
      EXPECT_TRUE(Mentions(problems, c.problemAt + ": " + c.problem)) << problems.size() << " problems";
    }
  }
}

TEST_F(BalanceDataCheckTest, ConsistencyCheckFindsRepeatedAndMissingCards) {
  BalanceData data;
  from_json(*base, data);
  std::vector<CardData> cards = data.cards.Items();
  cards.push_back(cards.front());
  // Hides only the added copy, so the test shows that a hidden card still counts as a repeat.
  cards.back().hidden = true;
  CardData none = cards.front();
  // Differs from the first card in its type alone, so the second expectation rests on the 0.
  none.type = 0;
  cards.push_back(none);
  data.cards = cards;
  const auto problems = BalanceDataCheck::Consistency(data);
  EXPECT_TRUE(Mentions(problems, "repeats the type " + std::to_string(cards.front().type))) << problems.size();
  EXPECT_TRUE(Mentions(problems, "0 means no card"));
}

}  // namespace
