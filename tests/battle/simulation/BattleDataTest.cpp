/*
 * Checks the tables a battle is built from: the layout of the field and the hit times and
 * projectiles of the units. Parse turns JSON text into a table or throws a BattleDataError that
 * names the place and the fault, while Check compares loaded tables with a balance and lists the
 * cards they can't serve. The built-in tables must pass Check and agree with the effect table, and
 * altered or small tables made here must fail with the exact complaint.
 */
#include "battle/simulation/BattleData.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/simulation/BattleDataError.h"
#include "battle/simulation/harness/BattleHarness.h"
#include "platform/core/AppPaths.h"
#include "platform/core/FileIO.h"

namespace {

using battle_harness::BuiltInBalance;
using battle_harness::BuiltInBattleData;

// A layout that parses. The rejection cases alter it by text replacement, so its spacing and the
// order of its entries matter: the Right Back spawn point has to stay last for the cases that name
// spawnLocations[3].
constexpr const char* kLayout = R"({
  "nexusLocations": [[-8.0, -1.0, 0.0], [8.0, -1.0, 0.0]],
  "spawnLocations": [
    {"side": "Left", "type": "Front", "position": [0.0, -1.0, 0.0]},
    {"side": "Left", "type": "Back", "position": [0.0, -1.0, 0.0]},
    {"side": "Right", "type": "Front", "position": [0.0, -1.0, 0.0]},
    {"side": "Right", "type": "Back", "position": [0.0, -1.0, 0.0]}],
  "lanes": [0.0, 0.5],
  "flyingHeight": 1.5,
  "battleSettings": {"reduceOrthoSize": true, "orthoSizeReduceAmount": [0.4]}
})";

// Changes only the first match. A text that isn't found is reported by name, so a case can't
// quietly run on the unaltered layout.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

// Returns the message of a BattleDataError. Any other exception passes through and fails the test,
// and the text for no failure matches none of the expected messages.
std::string FailureOf(const std::function<void()>& parse) {
  try {
    parse();
  } catch (const BattleDataError& error) {
    return error.what();
  }
  return "no failure";
}

TEST(BattleData, TheBuiltInTablesLoadAndServeEveryCardOfTheBuiltInBalance) {
  const std::shared_ptr<const BattleData> data = BattleData::LoadBuiltIn();
  // Compared exactly, as the two sides have to be mirror images and not just nearly so.
  EXPECT_EQ(data->layout.nexusLocations[1].x, -data->layout.nexusLocations[0].x);
  // Check returns one line for each complaint, so an empty list means every card is served.
  EXPECT_EQ(data->Check(*BuiltInBalance()), std::vector<std::string>{});
}

// The effect table draws what these tables time: the two must agree on every projectile.
TEST(BattleData, TheUnitTimingsAgreeWithTheEffectTable) {
  const auto text = eng::FileIO::ReadText(eng::AppPaths::BuiltInDataRoot() / "presentation" / "FxTable.json");
  ASSERT_TRUE(text);
  const nlohmann::json fx = nlohmann::json::parse(*text);
  const UnitTimingTable& units = BuiltInBattleData()->units;
  // Slot 0 is the ordinary projectile and slots 1 to 4 map to skillProjectiles[0] to [3]. The
  // first skill's name carries no number, so the names can't be built from the index.
  const char* slots[] = {"projectile", "skillProjectile", "skill2Projectile", "skill3Projectile", "skill4Projectile"};
  // Goes through the effect table only: a character there without timings fails, but a unit with
  // timings and no effects isn't noticed.
  for (const nlohmann::json& character : fx.at("characters")) {
    const std::string key = character.at("target");
    SCOPED_TRACE(key);
    const UnitTiming* unit = units.Find(key);
    ASSERT_NE(unit, nullptr);
    for (int slot = 0; slot < 5; ++slot) {
      const UnitTiming::Projectile& ours = slot == 0 ? unit->projectile : unit->skillProjectiles[static_cast<std::size_t>(slot - 1)];
      // An entry with a missing or empty body draws nothing, so the timing table must then have no
      // projectile in that slot either.
      const bool drawn = character.contains(slots[slot]) && !character[slots[slot]].value("body", std::string()).empty();
      EXPECT_EQ(ours.present, drawn) << slots[slot];
      if (!drawn) continue;
      // No tolerance is allowed: a speed or height changed in one table has to be changed in the
      // other too.
      EXPECT_EQ(ours.speed, character[slots[slot]].at("speed").get<float>()) << slots[slot];
      EXPECT_EQ(ours.height, character[slots[slot]].at("height").get<float>()) << slots[slot];
    }
    const bool aoeBody = character.contains("aoe") && !character["aoe"].value("body", std::string()).empty();
    EXPECT_EQ(unit->aoe.body, aoeBody);
  }
}

TEST(BattleData, ALayoutThatCannotServeIsRejectedNamingTheFault) {
  struct Case {
    std::string json;
    std::string message;
  };
  // Each case breaks one rule. The two large numbers fail at different stages: 1e400 is too large
  // for a double, so the JSON parser itself refuses it, while 1e39 is a valid double but beyond
  // the largest float, about 3.4e38, and is caught when the lane is read. The 20000 nested
  // brackets must end in an ordinary error as well.
  const Case cases[] = {
      {"not json", "layout: not valid JSON"},
      {Replace(kLayout, R"("lanes": [0.0, 0.5])", R"("lanes": [0.0, 1e400])"), "layout: not valid JSON"},
      {Replace(kLayout, R"("lanes": [0.0, 0.5])", R"("lanes": [0.0, 1e39])"), "layout: lanes[1]: not a finite number"},
      {Replace(kLayout, R"("lanes": [0.0, 0.5])", R"("lanes": )" + std::string(20000, '[') + std::string(20000, ']')),
       "layout: nested deeper than"},
      {Replace(kLayout, R"("flyingHeight": 1.5)", R"("height": 1.5)"), "layout: flyingHeight: missing"},
      {Replace(kLayout, "[8.0, -1.0, 0.0]]", "[7.5, -1.0, 0.0]]"),
       "layout: nexusLocations: the Left nexus stands at x < 0 and the Right one is its mirror image about x = 0"},
      {Replace(kLayout, "[[-8.0, -1.0, 0.0]", "[[8.0, -1.0, 0.0]"), "layout: nexusLocations: the Left nexus"},
      {Replace(kLayout, R"("lanes": [0.0, 0.5])", R"("lanes": [])"), "layout: lanes: needs at least one lane"},
      {Replace(kLayout, R"("lanes": [0.0, 0.5])", R"("lanes": [0.0, "deep"])"), "layout: lanes[1]: not a number"},
      {Replace(kLayout, R"({"side": "Right", "type": "Back", "position": [0.0, -1.0, 0.0]})",
               R"({"side": "Right", "type": "Front", "position": [0.0, -1.0, 0.0]})"),
       "layout: spawnLocations[3]: a second spawn point of its side and type"},
      {Replace(kLayout, R"({"side": "Right", "type": "Back", "position": [0.0, -1.0, 0.0]})",
               R"({"side": "Right", "type": "Back", "position": [0.0, -2.0, 0.0]})"),
       "layout: spawnLocations: the Back spawn points of the two sides differ in y or z"},
      {Replace(kLayout, R"("side": "Left", "type": "Front")", R"("side": "Middle", "type": "Front")"),
       "layout: spawnLocations[0].side: \"Middle\" is not a side (Left, Right)"},
      {Replace(kLayout, "[0.0, -1.0, 0.0]}]", "[0.0, -1.0]}]"), "layout: spawnLocations[3].position: not a vector"},
      {Replace(kLayout, R"("orthoSizeReduceAmount": [0.4])", R"("orthoSizeReduceAmount": [])"),
       "layout: battleSettings.orthoSizeReduceAmount: a camera that closes in needs at least one amount"},
  };
  for (const Case& test : cases) {
    const std::string failure = FailureOf([&] { BattleLayout::Parse(test.json, "layout"); });
    // Found at position 0, so the message has to begin with the expected text. The cases can leave
    // out the end, such as the depth that was allowed.
    EXPECT_EQ(failure.rfind(test.message, 0), 0u) << failure;
  }
  // The unaltered layout parses, so the cases above fail because of their alteration and nothing
  // else.
  EXPECT_EQ(BattleLayout::Parse(kLayout, "layout").lanes, (std::vector<float>{0.0f, 0.5f}));
}

TEST(BattleData, AUnitTimingTableThatCannotServeIsRejectedNamingTheFault) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Hit times may not be negative or fall: 0.4 after 0.5 is refused and the second entry named. An
  // entry with nothing but a key does parse; missing hit times are a matter for Check, which knows
  // what the cards need.
  const Case cases[] = {
      {R"({"unit": []})", "units: units: missing"},
      {R"({"units": [{"attack1": [0.3]}]})", "units: units[0].key: missing"},
      {R"({"units": [{"key": "A"}, {"key": "A"}]})", "units: units[1]: a second entry for \"A\""},
      {R"({"units": [{"key": "A", "attack1": [-0.1]}]})", "units: units[0].attack1[0]: a hit time before the animation"},
      {R"({"units": [{"key": "A", "skill2": [0.5, 0.4]}]})", "units: units[0].skill2[1]: hit times must be in order"},
      {R"({"units": [{"key": "A", "projectile": {"speed": 0, "height": 1}}]})",
       "units: units[0].projectile.speed: a projectile needs a speed above 0"},
      {R"({"units": [{"key": "A", "aoe": {"body": 1, "explosion": true}}]})", "units: units[0].aoe.body: not true or false"},
  };
  for (const Case& test : cases) {
    const std::string failure = FailureOf([&] { UnitTimingTable::Parse(test.json, "units"); });
    EXPECT_EQ(failure.rfind(test.message, 0), 0u) << failure;
  }
}

TEST(BattleData, TheCheckNamesEveryCardTheTablesCannotServe) {
  // Dereferenced into a copy, so that swapping the units leaves the shared built-in tables as they
  // are.
  BattleData data = *BuiltInBattleData();
  // Each entry lacks something different: Archers has only a key, Musketeer no skill times, and
  // Enchantress times for her first skill but not her second. Swordsman has no entry at all.
  data.units = UnitTimingTable::Parse(R"({"units": [
      {"key": "Nexus", "attack1": [0.3], "projectile": {"speed": 10, "height": 1}},
      {"key": "Archers"},
      {"key": "Musketeer", "attack1": [0.2], "projectile": {"speed": 10, "height": 1}},
      {"key": "Enchantress", "attack1": [0.2], "skill1": [0.5], "projectile": {"speed": 10, "height": 1}}]})",
                                      "units");
  BalanceData balance;
  std::vector<CardData> cards;
  for (const CardData& card : BuiltInBalance()->cards) {
    if (card.key == "Swordsman" || card.key == "Archers" || card.key == "Musketeer" || card.key == "Enchantress" ||
        card.key == "Meteor") {
      cards.push_back(card);
    }
  }
  balance.cards = SharedList<CardData>(cards);
  // The complaints follow the order of the cards, and one card can have several. Without an entry
  // there is a single line and no further checks. An ordinary projectile doesn't stand in for a
  // skill's: Musketeer has one and is still named. Meteor has no entry either but draws no
  // complaint.
  const std::vector<std::string> expected = {
      "Swordsman (1001): no entry",
      "Archers (1002): no attack1 hit times",
      "Archers (1002): attacks from range without a projectile",
      "Musketeer (2001): skill 1 is cast without skill1 hit times",
      "Musketeer (2001): skill 1 fires without a projectile",
      "Enchantress (3005): skill 2 is cast without skill2 hit times",
      "Enchantress (3005): skill 2 fires without a projectile",
  };
  EXPECT_EQ(data.Check(balance), expected);
}

}  // namespace
