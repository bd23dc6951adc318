/*
 * Checks that the English and Korean tables hold a text for the keys that code puts together at
 * run time, and that such texts accept their arguments. FormedKeys gathers the keys into one set
 * from literals, enumeration names and the built-in balance document, and the first test looks
 * them up in both tables. The second formats a sample of texts and pins the exact English wording
 * of one. A card, league tier, event mission or mission type added to its source therefore needs
 * texts in both languages.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/EnumNames.h"
#include "foundation/balance/BalanceDataJson.h"
#include "foundation/localization/Localization.h"
#include "platform/core/AppPaths.h"
#include "platform/core/FileIO.h"
#include "platform/core/NetFormat.h"

namespace {

// Every key that the foundations form, from fixed names, enumerations and the built-in balance data.
std::set<std::string> FormedKeys() {
  std::set<std::string> keys = {
      "AGO_TIME_DAY_HOUR", "AGO_TIME_HOUR_MIN", "AGO_TIME_MIN", "AGO_TIME_LATELY",
      "MAIL_TITLE_BATTLE_RESULT", "MAIL_TITLE_SEASON_END_REWARD", "MAIL_MESSAGE_COOP_BATTLE_RESULT",
      "MAIL_MESSAGE_BATTLE_RESULT", "MAIL_MESSAGE_SEASON_END_REWARD", "MAIL_MESSAGE_PRODUCT", "CONTEXT_VICTORY",
      "CONTEXT_DEFEAT", "CONTEXT_NOTICE", "ERROR_BattleTokenNotFound", "ERROR_BalanceDataUpdateFailed",
      "CONTEXT_MESSAGE_POPUP_BATTLE_FATAL_ERROR", "CONTEXT_MESSAGE_POPUP_BATTLE_JOIN_FAIL",
  };
  // Four prefixes times five suffixes give 20 keys, END_TIME_MIN_SEC among them.
  for (const char* prefix : {"EXPIRE", "END", "REFRESH", "START"}) {
    for (const char* suffix : {"_INFINITE", "_TIME_DAY_HOUR", "_TIME_HOUR_MIN", "_TIME_MIN_SEC", "_TIME_SEC"}) {
      keys.insert(std::string(prefix) + suffix);
    }
  }
  for (const auto& [type, name] : EnumNames::Values<MissionType>()) {
    if (type != MissionType::None) keys.insert("MISSION_" + std::string(name));
  }
  for (const auto& [type, name] : EnumNames::Values<StatusEffectType>()) {
    if (type != StatusEffectType::None) keys.insert("STATUS_EFFECT_" + std::string(name));
  }

  const auto text = eng::FileIO::ReadText(eng::AppPaths::BuiltInDataRoot() / "balance" / "balanceData.json");
  // ASSERT_TRUE works only in functions that return void, so a missing file is recorded here and
  // parsing goes on with an empty object.
  EXPECT_TRUE(text.has_value());
  const BalanceData data = BalanceDataJson::Parse(text.value_or("{}"));
  for (const CardData& card : data.cards) {
    keys.insert("CARD_NAME_" + card.key);
    keys.insert("CARD_DESC_" + card.key);
    keys.insert("CARD_DETAIL_DESC_" + card.key);
    // The role is read for heroes and the action for spells only. Cards that share a role form the
    // same key, which the set keeps once.
    if (card.category == CardCategory::Hero) keys.insert("ROLE_" + EnumNames::Name(card.hero.role));
    if (card.category == CardCategory::Spell) keys.insert("SPELL_" + EnumNames::Name(card.spell.action));
  }
  for (const LeagueTierData& tier : data.leagueTiers) keys.insert("LEAGUE_TIER_" + std::to_string(tier.tier));
  for (const EventMissionData& event : data.mission.eventMissions) {
    keys.insert("EVENT_MISSION_" + std::to_string(event.id));
  }
  return keys;
}

TEST(LocalizationKeys, EveryFormedKeyHasATextInBothLanguages) {
  const std::set<std::string> keys = FormedKeys();
  for (std::string_view language : {Localization::English, Localization::Korean}) {
    Localization table;
    table.Load(language);
    for (const std::string& key : keys) EXPECT_TRUE(table.Contains(key)) << language << ": " << key;
  }
}

// The texts format with the arguments their callers pass, in both languages.
TEST(LocalizationKeys, TextsTakeTheirArguments) {
  for (std::string_view language : {Localization::English, Localization::Korean}) {
    Localization table;
    table.Load(language);
    // A text that asks for more arguments than it gets throws: with 1 and 2 passed, {0} and {1}
    // are filled but {2} would fail.
    EXPECT_NO_THROW(table.GetFormat("AGO_TIME_DAY_HOUR", 1, 2)) << language;
    EXPECT_NO_THROW(table.GetFormat("END_TIME_MIN_SEC", 1, 2)) << language;
    EXPECT_NO_THROW(table.GetFormat("MISSION_LoginCount", 3)) << language;
    EXPECT_NO_THROW(table.GetFormat("MAIL_TITLE_SEASON_END_REWARD", "5")) << language;
    EXPECT_NO_THROW(table.GetFormat("MAIL_MESSAGE_COOP_BATTLE_RESULT", 1200)) << language;
    EXPECT_NO_THROW(table.GetFormat("MAIL_MESSAGE_SEASON_END_REWARD", 1, 2, 3, "Gold")) << language;
    // This text takes no arguments but is formatted all the same, so a placeholder or a stray
    // brace in it would throw.
    EXPECT_NO_THROW(eng::NetFormat::Format(table.Get("EVENT_MISSION_1"))) << language;
  }
  Localization en;
  en.Load(Localization::English);
  // The arguments are plain integers, so the plus sign has to come from the text's own number
  // format: 15 reads +15, -20 keeps its minus and 0 has no sign.
  EXPECT_EQ(en.GetFormat("MAIL_MESSAGE_BATTLE_RESULT", "Victory", 15, -20),
            "Victory! League points +15, trophies -20.");
  EXPECT_EQ(en.GetFormat("MAIL_MESSAGE_BATTLE_RESULT", "Defeat", 0, 0), "Defeat! League points 0, trophies 0.");
}

}  // namespace
