/*
 * Raises battle events on the context's event bus and checks what the logger makes of them:
 * records read back as JSON lines or as structs, totals per player, and the reports handed to the
 * fixture's transport. The fixture ties a logger to a world, so a test sets the tick and the
 * unit's component first and raises the event after that, since a record holds the state of that
 * moment. Later changes to the unit must not show in earlier records. The limits are covered too:
 * units that are gone, sums beyond int, many storage blocks and a report that has to be cut.
 */
#include "battle/simulation/BattleLogger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "battle/simulation/ECSExtensions.h"
#include "battle/simulation/ProjectileEventData.h"
#include "battle/simulation/RecordFields.h"
#include "foundation/events/EventBus.h"

namespace {

using namespace world_test;

// The base class is built before the members, so the context exists when the logger is constructed
// on it. The logger is also destroyed first, while the context is still there.
struct Logged : WorldFixture {
  Logged() : WorldFixture(), logger(context, "ver.test") {}

  // Raising on the context's own bus is what reaches the logger; no test calls it directly to make
  // an event record, except for a failed battle.
  EventBus& events() { return context.Events(); }
  // A unit of player `playerNo` with the given record fields.
  ecs::Entity Unit(int id, int number, int type, int playerNo, int hp = 100) {
    ParameterComponent unit;
    unit.id = id;
    unit.number = number;
    unit.type = type;
    unit.playerNo = playerNo;
    unit.hp = hp;
    unit.unitType = UnitType::Hero;
    // Player 0 is Red and any other player number is Blue, which is why the records below expect
    // team 0 for the knight and team 1 for the archer.
    unit.team = playerNo == 0 ? TeamType::Red : TeamType::Blue;
    unit.position = {300, 5, 0};
    unit.orgDirection = -1.0f;
    unit.side = SideType::Right;
    // The entity has to exist before the component is added, because the component names its own
    // entity as owner.
    const ecs::Entity entity = entities().CreateEntity();
    unit.owner = entity;
    entities().Add(entity, unit);
    return entity;
  }
  // Renders the whole log on each call, which is fine for short logs only. An index past the end
  // throws from at(), so a missing record fails the test instead of reading out of bounds.
  nlohmann::json Record(std::size_t index) { return nlohmann::json::parse(logger.ToJsonLines().at(index)); }

  BattleLogger logger;
};

TEST(BattleLog, NamesUnitsByIdNumberAndCardKey) {
  Logged log;
  ParameterComponent unit;
  unit.id = 17;
  unit.number = 1;
  unit.type = 1001;
  EXPECT_EQ(log.logger.MakeName(unit), "17:1 - Swordsman");
  unit.id = 5;
  unit.number = 0;
  unit.type = 9999;  // no such card
  // Without a card for the type, the type number itself takes the place of the key, so a name can
  // still be made.
  EXPECT_EQ(log.logger.MakeName(unit), "5:0 - 9999");
}

TEST(BattleLog, AUnitsRecordLeavesOutWhatDependsOnTheClientsPointOfView) {
  ParameterComponent unit;
  unit.id = 3;
  unit.position = {300, 5, 7};
  unit.orgDirection = -1.0f;
  unit.side = SideType::Right;
  unit.positionSmoothVel = {1.0f, 2.0f, 3.0f};
  unit.attackSpeed = 1.2f;
  // Parsed as ordered_json, which keeps the keys in the order they were written; plain json would
  // sort them and the order check below would mean nothing.
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(BattleLogger::ToString(unit));
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  std::vector<std::string> fields;
  RecordFields<ParameterComponent>::Visit([&](const char* name, auto) { fields.emplace_back(name); });
  // Fields left out of the record are still written, but as zeros: the key list must equal the
  // visited field list in both content and order.
  EXPECT_EQ(keys, fields);
  // The unit stands at 300, 5, 7, so these zeros come from the writer and not from a default.
  EXPECT_EQ(json["position"], (nlohmann::ordered_json{{"x", 0}, {"y", 0}, {"z", 0}}));
  EXPECT_EQ(json["positionSmoothVel"]["x"], 0.0);
  EXPECT_EQ(json["orgDirection"], 0.0);
  EXPECT_EQ(json["side"], 0);
  EXPECT_EQ(json["id"], 3);
  EXPECT_EQ(json["attackSpeed"].dump(), "1.2");  // floats in their shortest form
  EXPECT_EQ(json["owner"], (nlohmann::ordered_json{{"index", 0}, {"version", 0}}));
}

TEST(BattleLog, RecordsEachEventWithItsFields) {
  Logged log;
  // The tick is 50 when the battle starts, yet its record must say 0. With a tick of 0 here the
  // check could not tell the two apart.
  log.battle().SetTick(50);
  log.events().battleStarted.Raise();
  const ecs::Entity knight = log.Unit(17, 1, 1001, 0, 80);
  const ecs::Entity archer = log.Unit(4, 0, 1002, 1);
  ParameterComponent attacker = log.entities().Get<ParameterComponent>(knight);
  // An attack-start event carries only the attacker; the invoker and the distance in its record
  // come from this target, so it must be stored before the event is raised.
  attacker.target = archer;
  attacker.position = {100, 0, 0};
  log.entities().Set(knight, attacker);
  log.battle().SetTick(51);
  log.events().unitSpawned.Raise({knight});
  log.events().attackStarted.Raise({knight});
  // The record's self is the unit that was hit and its invoker is the attacker. The team in it is
  // therefore the archer's, not the knight's.
  log.events().damaged.Raise({DamageType::Melee, knight, archer, 120, 30, 0, false, false});
  log.events().healed.Raise({knight, knight, 15, 95});
  log.events().skillStarted.Raise({knight, 2, 1});
  log.events().projectileFired.Raise({knight, archer, {}, 3, 0, 12, 0});
  // Given the same two entities as the fired event, the explosion record still leaves its invoker
  // empty.
  log.events().projectileExploded.Raise({knight, archer, {}, 3, 2, 12, 0});
  // A null entity gives an empty name and an empty parameter, unlike a destroyed one, which is
  // named from a default component.
  log.events().spellStarted.Raise({ecs::Entity::Null});
  StatusEffectData effect;
  effect.id = 9;
  effect.type = StatusEffectType::Stun;
  effect.tick = 30;
  log.events().statusEffectAdded.Raise({archer, effect});
  log.events().nexusMoved.Raise({archer});

  struct Expected {
    const char* category;
    const char* self;
    const char* invoker;
  };
  // The rows follow the order in which the events were raised above; a new event must get its row
  // at the same place.
  const Expected expected[] = {
      {"started", "", ""},
      {"spawn", "17:1 - Swordsman", ""},
      {"attack-start", "17:1 - Swordsman", "4:0 - Archers"},
      {"damage", "4:0 - Archers", "17:1 - Swordsman"},
      {"heal", "17:1 - Swordsman", ""},
      {"skill-start", "17:1 - Swordsman", ""},
      {"projectile-fired", "17:1 - Swordsman", "4:0 - Archers"},
      {"projectile-exploded", "17:1 - Swordsman", ""},
      {"spell-started", "", ""},
      {"status-effect-added", "4:0 - Archers", ""},
      {"nexus-move", "4:0 - Archers", ""},
  };
  // Asserted, so that the loop does not go on to read records that are not there.
  ASSERT_EQ(log.logger.Count(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const nlohmann::json record = log.Record(i);
    EXPECT_EQ(record["category"], expected[i].category);
    EXPECT_EQ(record["self"], expected[i].self) << expected[i].category;
    EXPECT_EQ(record["invoker"], expected[i].invoker) << expected[i].category;
    EXPECT_EQ(record["tick"], i == 0 ? 0 : 51) << expected[i].category;  // "started" is always tick 0
  }
  EXPECT_EQ(log.Record(0)["metaData"], "ver:ver.test");
  EXPECT_EQ(log.Record(1)["hp"], 80);
  EXPECT_EQ(log.Record(1)["team"], 0);
  // The parameter is JSON text inside a JSON string, so it takes a second parse to reach its
  // fields. The status effect's metaData below is read the same way.
  EXPECT_EQ(nlohmann::json::parse(log.Record(1)["parameter"].get<std::string>())["id"], 17);
  // From x 100 to x 300 is 200. The units also differ by 5 in y, which would give about 200.06, so
  // only x counts.
  EXPECT_EQ(log.Record(2)["distToTarget"], 200.0);
  EXPECT_EQ(log.Record(3)["damage"], "120(Melee)");
  EXPECT_EQ(log.Record(3)["team"], 1);
  EXPECT_EQ(log.Record(5)["skill"], 2);
  EXPECT_EQ(log.Record(6)["duration"], 12);
  EXPECT_EQ(log.Record(7)["hitCount"], 2);
  EXPECT_EQ(log.Record(8)["parameter"], "");
  const nlohmann::json meta = nlohmann::json::parse(log.Record(9)["metaData"].get<std::string>());
  EXPECT_EQ(meta["type"], 1);
  EXPECT_EQ(meta["tick"], 30);
  // Nested data is written even though the effect never set it.
  EXPECT_TRUE(meta["reshapeAbility"].contains("transformType"));

  // Totals: dealt and taken per player, healing by the healer's player.
  EXPECT_EQ(log.logger.GetAttack(0), 120);
  EXPECT_EQ(log.logger.GetDefense(1), 120);
  EXPECT_EQ(log.logger.GetHeal(0), 15);
  EXPECT_EQ(log.logger.GetTotalAttack(), 120);
}

TEST(BattleLog, AJsonLineHoldsAllThirteenKeysInOrder) {
  BattleLogger::Log log;
  log.tick = 5;
  log.category = "spell-started";
  // Compared as text, not parsed, so that key order and number form are fixed too: the distance
  // prints as 0.0 and an absent parameter as an empty string.
  EXPECT_EQ(BattleLogger::ToJson(log),
            R"({"tick":5,"category":"spell-started","team":0,"self":"","skill":0,"damage":"","hp":0,)"
            R"("invoker":"","duration":0,"hitCount":0,"parameter":"","distToTarget":0.0,"metaData":""})");
}

TEST(BattleLog, DamageFromAGoneAttackerCountsForPlayerZeroAndNexusDamageForNobody) {
  Logged log;
  const ecs::Entity target = log.Unit(4, 0, 1002, 1);
  const ecs::Entity gone = log.Unit(8, 0, 1001, 1);
  // Destroyed before the event is raised, so the logger can no longer find its component. It
  // belonged to player 1, but the 40 damage goes to player 0, the default of an empty component.
  log.entities().DestroyEntity(gone);
  log.events().damaged.Raise({DamageType::Ranged, gone, target, 40, 60, 0, false, false});
  EXPECT_EQ(log.Record(0)["invoker"], "0:0 - 0");
  EXPECT_EQ(log.logger.GetAttack(0), 40);
  EXPECT_EQ(log.logger.GetDefense(1), 40);

  const ecs::Entity nexus = ECSExtensions::FindNexus(log.entities(), TeamType::Blue);
  // The attacker's side still counts: player 1 gets 25 dealt, while no defence total changes.
  log.events().damaged.Raise({DamageType::Melee, target, nexus, 25, 3000, 0, false, false});
  EXPECT_EQ(log.logger.GetAttack(1), 25);
  EXPECT_EQ(log.logger.GetDefense(0), 0);  // the nexus' player 0 takes nothing
  // A log never fails on a unit that is gone.
  log.events().attackStarted.Raise({gone});
  EXPECT_EQ(log.Record(2)["self"], "0:0 - 0");
}

TEST(BattleLog, ADesyncSendsTheWholeLogEveryTimeAndAFailureOnce) {
  Logged log;
  log.events().battleStarted.Raise();
  // Starting a battle only records; a report goes out on a desync or a failure.
  EXPECT_TRUE(log.transport->reports.empty());
  log.events().battleSyncCorrupted.Raise();
  log.events().spellStarted.Raise({ecs::Entity::Null});
  log.events().battleSyncCorrupted.Raise();
  ASSERT_EQ(log.transport->reports.size(), 2u);
  EXPECT_EQ(log.transport->reports[0].size(), 2u);  // started, corrupted
  // The second report holds started, corrupted, spell-started and corrupted: 2 records from before
  // and 2 new ones.
  EXPECT_EQ(log.transport->reports[1].size(), 4u);  // all of it again, and more
  EXPECT_EQ(log.transport->reports[1][0], log.transport->reports[0][0]);

  log.logger.OnBattleFailed("tick 3: boom");
  log.logger.OnBattleFailed("tick 3: boom");
  // Two desyncs made two reports, and the two failure calls add just one more.
  ASSERT_EQ(log.transport->reports.size(), 3u);
  EXPECT_NE(log.transport->reports[2].back().find(R"("metaData":"tick 3: boom")"), std::string::npos);
  // A new battle starts afresh.
  log.events().battleStarted.Raise();
  // Only the new started record is left, and the totals are gone with the old records.
  EXPECT_EQ(log.logger.Count(), 1u);
  EXPECT_TRUE(log.logger.AllStats().empty());
}

TEST(BattleLog, TotalsStopAtTheLimitsOfIntInsteadOfWrapping) {
  Logged log;
  const ecs::Entity a = log.Unit(1, 0, 1001, 0);
  const ecs::Entity b = log.Unit(2, 0, 1002, 1);
  constexpr int kMax = std::numeric_limits<int>::max();
  // One round already fills player 0's totals. Player 1 needs all three: two halves make
  // 2147483646, one below the maximum, and the third would overflow.
  for (int i = 0; i < 3; ++i) {
    log.events().damaged.Raise({DamageType::Spell, a, b, kMax, 1, 0, false, false});
    log.events().damaged.Raise({DamageType::Spell, b, a, kMax / 2, 1, 0, false, false});
    log.events().healed.Raise({a, a, kMax, 1});
  }
  EXPECT_EQ(log.logger.GetAttack(0), kMax);
  EXPECT_EQ(log.logger.GetDefense(1), kMax);
  EXPECT_EQ(log.logger.GetHeal(0), kMax);
  EXPECT_EQ(log.logger.GetTotalAttack(), kMax);  // player 1's share on top of player 0's full one
  EXPECT_EQ(log.logger.GetTotalDefense(), kMax);
  // Only the totals are capped; the record keeps the damage of its own event.
  EXPECT_EQ(log.Record(0)["damage"], std::to_string(kMax) + "(Spell)");
}

// Units whose records change a little or a lot from one record to the next, over enough records to
// fill several storage blocks: every record reads back as it was when made.
TEST(BattleLog, ManyRecordsReadBackExactlyAcrossStorageBlocks) {
  Logged log;
  log.events().battleStarted.Raise();
  std::vector<ecs::Entity> units;
  // Units 0 and 3 get a type without a card, so both ways of making a name occur among the
  // records.
  for (int i = 0; i < 6; ++i) units.push_back(log.Unit(10 + i, i % 2, i % 3 == 0 ? 9999 : 1001, i % 2));
  // A fixed seed gives the same changes on each run, so a failure at some index can be repeated.
  std::mt19937 random(5);
  std::vector<ParameterComponent> expected;
  std::vector<std::string> categories;
  for (int n = 0; n < 30000; ++n) {
    const ecs::Entity entity = units[random() % units.size()];
    ParameterComponent unit = log.entities().Get<ParameterComponent>(entity);
    // A step from -8 to 8, so most records differ from the unit's last one in little.
    unit.position.x += static_cast<int>(random() % 17) - 8;
    // From -100 to 1899: negative values must survive storage as well.
    if (random() % 5 == 0) unit.hp = static_cast<int>(random() % 2000) - 100;
    if (random() % 50 == 0) unit.attackSpeed = static_cast<float>(random() % 1000) / 7.0f;
    if (random() % 200 == 0) {
      // Now and then nearly all fields change at once. The id is drawn from the full 32 bits, so
      // it can be large or negative.
      unit = ParameterComponent::Null;
      unit.owner = entity;
      unit.id = static_cast<int>(random());
    }
    log.entities().Set(entity, unit);
    // Six records share a tick: records 12 to 17 all have tick 2.
    log.battle().SetTick(n / 6);
    if (n % 7 == 0) {
      log.events().skillStarted.Raise({entity, n, 1});
      categories.emplace_back("skill-start");
    } else {
      log.events().unitUpdated.Raise({entity});
      categories.emplace_back("update");
    }
    // Kept as it was at the event; the next change to the same unit must not reach back into it.
    expected.push_back(unit);
  }
  ASSERT_EQ(log.logger.Count(), expected.size() + 1);
  EXPECT_GT(log.logger.MemoryBytes(), std::size_t{256} << 10);  // more than one block
  // Fetched once, outside the loop, rather than rebuilding 30001 records for each check.
  const std::vector<BattleLogger::Log> records = log.logger.Records();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Record 0 is the battle start, so the update number i is found at i + 1.
    const BattleLogger::Log& record = records[i + 1];
    ASSERT_TRUE(record.parameter.has_value()) << i;
    ASSERT_TRUE(*record.parameter == expected[i]) << i;
    ASSERT_EQ(record.category, categories[i]) << i;
    ASSERT_EQ(record.hp, expected[i].hp) << i;
    ASSERT_EQ(record.self, log.logger.MakeName(expected[i])) << i;
    ASSERT_EQ(record.tick, static_cast<int>(i / 6)) << i;
    ASSERT_EQ(record.skill, categories[i] == "skill-start" ? static_cast<int>(i) : 0) << i;
  }
}

TEST(BattleLog, AReportLargerThanTheLimitKeepsTheStartAndTheNewestRecords) {
  Logged log;
  log.events().battleStarted.Raise();
  const ecs::Entity unit = log.Unit(3, 0, 1001, 0);
  for (int tick = 1; tick <= 5000; ++tick) {
    log.battle().SetTick(tick);
    log.events().unitUpdated.Raise({unit});
  }
  log.events().battleSyncCorrupted.Raise();
  // The log now has 5002 records: the start, 5000 updates and the desync.
  ASSERT_EQ(log.transport->reports.size(), 1u);
  const std::vector<std::string> whole = log.logger.ToJsonLines();
  ASSERT_EQ(log.transport->reports[0], whole);  // within the default limit: everything

  constexpr std::size_t kLimit = 100'000;
  const std::vector<std::string> report = log.logger.ReportLines(kLimit);
  std::size_t bytes = 0;
  // The limit counts 8 bytes per line on top of its text, so the sum here must do the same.
  for (const std::string& line : report) bytes += line.size() + 8;
  EXPECT_LE(bytes, kLimit);
  ASSERT_GT(report.size(), 10u);
  EXPECT_EQ(report.front(), whole.front());
  const nlohmann::json marker = nlohmann::json::parse(report[1]);
  EXPECT_EQ(marker["category"], "truncated");
  // One line of the report is the marker and not a record. With 101 lines, 100 records were kept
  // and 4902 of the 5002 left out.
  const std::size_t leftOut = whole.size() - (report.size() - 1);
  EXPECT_EQ(marker["metaData"], "left out " + std::to_string(leftOut) + " of " + std::to_string(whole.size()) + " records");
  // The newest records, without a gap, up to the one this report is for.
  EXPECT_TRUE(std::equal(report.begin() + 2, report.end(), whole.end() - static_cast<long>(report.size() - 2)));
  EXPECT_EQ(nlohmann::json::parse(report.back())["category"], "corrupted");
}

}  // namespace
