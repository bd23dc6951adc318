/*
 * Tests how times, missions, mails and cards become display text, and how the text tables
 * themselves load and answer. The LocalizationUtils tests run on a fixture that swaps the
 * process-wide table for a small made-up one and installs a session with a frozen clock, then puts
 * both back, so their results depend neither on the real texts nor on the time of day. The plain
 * Localization tests load the real tables or temporary files into local objects and leave the
 * shared table alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>

#include "foundation/SessionInfo.h"
#include "foundation/support/LoadedBalance.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizationUtils.h"
#include "platform/core/NetFormat.h"

namespace {

// Ticks count milliseconds, so the units below build up from 1000 per second.
constexpr std::int64_t Sec = 1000;
constexpr std::int64_t Min = 60 * Sec;
constexpr std::int64_t Hour = 60 * Min;
constexpr std::int64_t Day = 24 * Hour;
constexpr std::int64_t Now = 1'750'000'000'000;

// Freezes the server clock at Now, which makes the time left and the time passed exact
// differences.
class FixedSession final : public SessionInfo {
 public:
  const std::string& UserId() const override { return _me; }
  std::int64_t GetCurrentServerTick() const override { return Now; }

 private:
  std::string _me = "me";
};

// Every text shows its key and arguments, so a result names what was asked for.
class LocalizationUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Current() gives the shared table by reference. It is copied before being overwritten so that
    // TearDown can restore it for the tests that follow in the same process.
    _saved = Localization::Current();
    std::unordered_map<std::string, std::string> texts;
    for (const char* prefix : {"EXPIRE", "END", "REFRESH", "START"}) {
      const std::string p = prefix;
      texts[p + "_INFINITE"] = p + " forever";
      texts[p + "_TIME_DAY_HOUR"] = p + " {0}d{1}h";
      texts[p + "_TIME_HOUR_MIN"] = p + " {0}h{1}m";
      texts[p + "_TIME_MIN_SEC"] = p + " {0}m{1}s";
      texts[p + "_TIME_SEC"] = p + " {0}s";
    }
    texts["AGO_TIME_DAY_HOUR"] = "{0}d{1}h ago";
    texts["AGO_TIME_HOUR_MIN"] = "{0}h{1}m ago";
    texts["AGO_TIME_MIN"] = "{0}m ago";
    // The doubled brace shows whether the text passes through the formatter, which would turn it
    // into a single one. TimeAgo expects it back unchanged, so this text is returned as it stands.
    texts["AGO_TIME_LATELY"] = "lately {{";
    texts["MISSION_CoopWinCount"] = "win {0} co-op";
    // Asks for two arguments while MakeMissionName supplies one count, which provokes the format
    // error tested below.
    texts["MISSION_PlayCount"] = "play {0} then {1}";
    texts["EVENT_MISSION_7"] = "event {{7}}";
    texts["LEAGUE_TIER_4"] = "Diamond";
    texts["STATUS_EFFECT_Stun"] = "Stun";
    texts["MAIL_TITLE_BATTLE_RESULT"] = "Result";
    texts["MAIL_TITLE_SEASON_END_REWARD"] = "Season {0}";
    // The three sections of the number format serve positive, negative and zero values: 15 gives
    // +15, -12 gives -12 and 0 gives 0.
    texts["MAIL_MESSAGE_BATTLE_RESULT"] = "{0} {1:+0;-0;0} {2:+0;-0;0}";
    texts["MAIL_MESSAGE_COOP_BATTLE_RESULT"] = "score {0}";
    texts["MAIL_MESSAGE_SEASON_END_REWARD"] = "{0}/{1} {2}% {3}";
    texts["MAIL_MESSAGE_PRODUCT"] = "product";
    texts["CONTEXT_VICTORY"] = "Victory";
    texts["CONTEXT_DEFEAT"] = "Defeat";
    texts["GREETING"] = "hello {0}";
    texts[""] = "unknown card";
    texts["CARD_NAME_Swordsman"] = "Swordsman";
    texts["CARD_DESC_Swordsman"] = "sturdy";
    texts["ROLE_Tanker"] = "Tank";
    texts["SPELL_Meteor"] = "Meteor";
    Localization::Current() = Localization("test", std::move(texts));
    // The session is handed over by address, so it has to be unset while the fixture still lives;
    // TearDown does that.
    SessionInfo::SetCurrent(&_session);
  }
  void TearDown() override {
    SessionInfo::SetCurrent(nullptr);
    Localization::Current() = _saved;
  }

 private:
  FixedSession _session;
  Localization _saved;
};

TEST_F(LocalizationUtilsTest, TimeLeftPicksTheLargestPartThatIsNotZero) {
  struct Case {
    std::int64_t endTime;
    const char* text;
  };
  // A negative end time means no end, and a past one counts as 0 seconds. Parts of a second round
  // up before the split: 1 ms left reads 1s, and 59,500 ms becomes 60 s, so 1m0s. Only the two
  // largest units are shown, so an hour and 30 seconds reads 1h0m.
  const Case cases[] = {
      {-1, "EXPIRE forever"},
      {Now - Hour, "EXPIRE 0s"},
      {Now, "EXPIRE 0s"},
      {Now + 1, "EXPIRE 1s"},
      {Now + 59 * Sec + 500, "EXPIRE 1m0s"},
      {Now + Hour + 30 * Sec, "EXPIRE 1h0m"},
      {Now + 2 * Day + 3 * Hour, "EXPIRE 2d3h"},
  };
  for (const Case& c : cases) EXPECT_EQ(LocalizationUtils::MakeExpireTime(c.endTime), c.text) << c.endTime;
  EXPECT_EQ(LocalizationUtils::MakeEndTime(Now + 5 * Sec), "END 5s");
  EXPECT_EQ(LocalizationUtils::MakeRefreshTime(Now + 5 * Min), "REFRESH 5m0s");
  EXPECT_EQ(LocalizationUtils::MakeStartTime(-5), "START forever");
}

TEST_F(LocalizationUtilsTest, TimeAgo) {
  struct Case {
    std::int64_t time;
    const char* text;
  };
  // Below one minute the text is the same whatever the seconds. The fifth case lies 19,999 ms
  // back, and a future time gives a negative difference that ends in the same text.
  const Case cases[] = {
      {Now - (3 * Day + 4 * Hour), "3d4h ago"},
      {Now - (2 * Hour + 5 * Min), "2h5m ago"},
      {Now - 10 * Min, "10m ago"},
      {Now - (59 * Sec + 500), "1m ago"},  // the half second rounds up to a whole minute
      {Now - 20 * Sec + 1, "lately {{"},
      {Now + Hour, "lately {{"},  // a time in the future
  };
  for (const Case& c : cases) EXPECT_EQ(LocalizationUtils::MakeAgoTime(c.time), c.text) << c.time;
}

TEST_F(LocalizationUtilsTest, KeyFormatsAndTheCompositeFormat) {
  EXPECT_EQ(LocalizationUtils::MakeLeagueTierName(4), "Diamond");
  // Tier 12 has no text, and a missing text shows its key, so a gap in the table is visible on
  // screen but does not throw.
  EXPECT_EQ(LocalizationUtils::MakeLeagueTierName(12), "LEAGUE_TIER_12");
  EXPECT_EQ(LocalizationUtils::MakeStatusEffect(StatusEffectType::Stun), "Stun");
  EXPECT_EQ(LocalizationUtils::MakeStatusEffect(StatusEffectType::AddDamagePerEnemyHP),
            "STATUS_EFFECT_AddDamagePerEnemyHP");
  EXPECT_EQ(LocalizationUtils::MakeMissionName(MissionType::CoopWinCount, 3), "win 3 co-op");
  // Event names pass through the formatter without arguments, so the doubled braces of the text
  // come out single.
  EXPECT_EQ(LocalizationUtils::MakeEventMissionName(7), "event {7}");
  EXPECT_EQ(LocalizationUtils::MakeEventMissionName(8), "EVENT_MISSION_8");
  // A text that asks for more than it is given fails, except through Format.
  EXPECT_THROW(LocalizationUtils::MakeMissionName(MissionType::PlayCount, 3), eng::FormatError);
  EXPECT_EQ(LocalizationUtils::Format("GREETING", "Kim"), "hello Kim");
  // GREETING needs {0} and gets nothing. Format answers with the key where MakeMissionName above
  // throws.
  EXPECT_EQ(LocalizationUtils::Format("GREETING"), "GREETING");
  EXPECT_EQ(LocalizationUtils::Format("NO_SUCH_KEY", 1), "NO_SUCH_KEY");
}

TEST_F(LocalizationUtilsTest, MailTitlesAndBodiesByCategory) {
  Core::Mail mail;
  // The title doubles as the season number: the default category shows it as it is, while the
  // season reward puts it into "Season {0}".
  mail.title = "3";
  mail.message = "own message";

  struct Case {
    MailCategory category;
    const char* metaData;
    const char* title;
    const char* message;
  };
  // The metadata picks the battle text: Coop shows its score and ignores isWin, while Dual and
  // Practice show the outcome with both changes, as in "Defeat -12 -20". For the season reward,
  // rank 12 of 900, percentile 2 and tier 4 give "12/900 2% Diamond", the tier name coming from
  // LEAGUE_TIER_4. The title depends on the category alone, so it survives unreadable metadata.
  const Case cases[] = {
      {MailCategory::Default, "", "3", "own message"},
      {MailCategory::Notice, "", "3", "own message"},
      {MailCategory::Product, "", "3", "product"},
      {MailCategory::BattleResult, R"({"type": "Dual", "isWin": false, "incLp": -12, "incTrophy": -20})", "Result",
       "Defeat -12 -20"},
      {MailCategory::BattleResult, R"({"type": "Practice", "isWin": true, "incLp": 15, "incTrophy": 0})", "Result",
       "Victory +15 0"},
      {MailCategory::BattleResult, R"({"type": "Coop", "isWin": true, "score": 4200})", "Result", "score 4200"},
      {MailCategory::SeasonEndReward, R"({"totalRank": 900, "rank": 12, "tier": 4, "rankPercentile": 2})",
       "Season 3", "12/900 2% Diamond"},
      // Metadata that cannot be read shows the mail's own message.
      {MailCategory::BattleResult, "{broken", "Result", "own message"},
      {MailCategory::SeasonEndReward, R"({"rank": "first"})", "Season 3", "own message"},
  };
  for (const Case& c : cases) {
    mail.category = c.category;
    mail.metaData = c.metaData;
    EXPECT_EQ(LocalizationUtils::MakeMailTitle(mail), c.title) << c.metaData;
    EXPECT_EQ(LocalizationUtils::MakeMailMessage(mail), c.message) << c.metaData;
  }
}

TEST_F(LocalizationUtilsTest, CardTextsByTheCardsKey) {
  LoadedBalance balance;
  const BalanceDataManager& data = *balance.manager;
  // The numeric type is first resolved to the card's key in the balance data, and the text key is
  // built from that: 1001 leads to Swordsman and so to CARD_NAME_Swordsman.
  EXPECT_EQ(LocalizationUtils::MakeCardName(1001, data), "Swordsman");
  EXPECT_EQ(LocalizationUtils::MakeCardDesc(1001, data), "sturdy");
  // The fixture has no detail text for this card, so the key that was formed shows through.
  EXPECT_EQ(LocalizationUtils::MakeCardDetailDesc(1001, data), "CARD_DETAIL_DESC_Swordsman");
  EXPECT_EQ(LocalizationUtils::MakeCardRole(1005, data), "Tank");  // the shield bearer is a Tanker
  // A spell has no hero role, so its action names the text: SPELL_Meteor.
  EXPECT_EQ(LocalizationUtils::MakeCardRole(5001, data), "Meteor");
  // A card type that the balance data lacks.
  EXPECT_EQ(LocalizationUtils::MakeCardName(4242, data), "unknown card");
  EXPECT_EQ(LocalizationUtils::MakeCardDesc(4242, data), "");
  EXPECT_EQ(LocalizationUtils::MakeCardRole(0, data), "");
  // Without the app's balance data registered, every card is unknown.
  EXPECT_EQ(LocalizationUtils::MakeCardName(1001), "unknown card");
}

TEST(Localization, KoreanDeviceLanguageSelectsKorean) {
  struct Case {
    const char* device;
    std::string_view language;
  };
  // The language part has to be exactly "ko", ended by the end of the string, an underscore or a
  // hyphen. A bare prefix test would take kok_IN, which is Konkani, for Korean. Whatever is not
  // Korean falls back to English, including the C locale and an empty name.
  const Case cases[] = {{"ko", Localization::Korean},    {"ko_KR.UTF-8", Localization::Korean},
                        {"ko-KR", Localization::Korean}, {"en_US.UTF-8", Localization::English},
                        {"C", Localization::English},    {"", Localization::English},
                        {"kok_IN", Localization::English}};
  for (const Case& c : cases) EXPECT_EQ(Localization::LanguageFor(c.device), c.language) << c.device;
}

TEST(Localization, TablesLoadAndAMissingKeyReadsAsItself) {
  Localization table;
  table.Load("ko");
  EXPECT_EQ(table.Language(), "ko");
  EXPECT_EQ(table.Get("CONTEXT_VICTORY"), "승리");
  EXPECT_EQ(table.Get("NOT_A_KEY"), "NOT_A_KEY");
  EXPECT_EQ(table.Get(""), "");
  EXPECT_EQ(table.GetFormat("AGO_TIME_MIN", 5), "5분 전");
}

// Texts that the game fixes in Korean are keys like any other: the Korean table holds the fixed text,
// the English one a translation, so an English player never meets Korean.
TEST(Localization, FixedKoreanTextsHaveAnEnglishTranslation) {
  Localization korean;
  korean.Load(Localization::Korean);
  Localization english;
  english.Load(Localization::English);
  // The expected texts keep their placeholders, such as {1:N0}, because Get returns a text without
  // formatting it.
  const struct {
    const char* key;
    const char* korean;
  } cases[] = {
      {"ERROR_MESSAGE_PROCESSING_FAILED", "[{0}] 메세지를 처리도중 오류가 발생하였습니다.\n{1}\n{2}"},
      {"ALERTER_COOP_PLAY_COUNT_CHARGED", "협력 모드의 횟수를 충전하였습니다."},
      {"CONTEXT_INVALID_STORED_PASSWORD", "저장되어있는 암호가 틀려 접속할 수 없습니다. 새 계정으로 접속하시겠습니까?"},
      {"CONTEXT_GIVE_UP_BATTLE", "전투를 포기하시겠습니까?"},
      {"CONTEXT_TIER", "티어"},
      {"CONTEXT_COST", "코스트"},
      {"ERROR_ACCOUNT_LINK_FAILED", "연동이 실패하였습니다."},
      {"CONTEXT_COOP_RESULT_RANK", "{0}위 | {1:N0}점"},
      {"CONTEXT_COOP_RESULT_NO_SCORE", "0점"},
      {"CONTEXT_COOP_RESULT_RECORD", "WAVE{0} 클리어 | {1:N0}점"},
      {"CONTEXT_COOP_RANK_SCORE", "{0}점"},
      {"CONTEXT_COOP_PLAY_COUNT", "남은 보상 횟수: {0} / {1}"},
      {"CONTEXT_BATTLE_PASS_NOT_READY", "배틀 패스가 아직 준비되지 않았습니다."},
  };
  const auto hasHangul = [](const std::string& text) {
    // Hangul syllables are U+AC00..U+D7A3: three UTF-8 bytes led by 0xEA..0xED.
    return std::any_of(text.begin(), text.end(), [](char c) {
      // Where char is signed, bytes from 0x80 up are negative and would never reach 0xEA, hence
      // the cast. Continuation bytes end at 0xBF and cannot match. The won sign begins with 0xE2,
      // so a price in won does not count as Hangul.
      const auto byte = static_cast<unsigned char>(c);
      return byte >= 0xEA && byte <= 0xED;
    });
  };
  for (const auto& c : cases) {
    EXPECT_EQ(korean.Get(c.key), c.korean) << c.key;
    // A missing key reads as itself, which holds no Hangul, so without this check a missing
    // translation would pass the next one.
    ASSERT_TRUE(english.Contains(c.key)) << c.key;
    EXPECT_FALSE(hasHangul(english.Get(c.key))) << c.key << ": " << english.Get(c.key);
  }
  EXPECT_FALSE(hasHangul(english.Get("CONTEXT_SHOP_PRICE_IAP")));
  // A store price in won reads as an English-language store writes it; the Korean text is the same.
  EXPECT_EQ(english.GetFormat("CONTEXT_SHOP_PRICE_IAP", 3300), "\u20a93,300");
  // The escape takes exactly four hex digits, so the 3 after it is already the price. The amount
  // 3300 is grouped by thousands.
  EXPECT_EQ(korean.GetFormat("CONTEXT_SHOP_PRICE_IAP", 3300), "\u20a93,300");
}

TEST(Localization, AnUnreadableTableFailsAndKeepsTheOneInUse) {
  // The process id keeps test processes that run at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("cardlane-loc-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Three different faults: JSON that breaks off, a root that is not an object, and a value that
  // is not a string.
  const struct {
    const char* name;
    const char* text;
  } files[] = {{"broken.json", "{\"A\": "}, {"array.json", "[\"A\"]"}, {"number.json", "{\"A\": 3}"}};

  Localization table("en", {{"A", "kept"}});
  for (const auto& file : files) {
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before Load opens the file.
    std::ofstream(dir / file.name) << file.text;
    EXPECT_THROW(table.Load("xx", dir / file.name), LocalizationError) << file.name;
  }
  EXPECT_THROW(table.Load("xx", dir / "missing.json"), LocalizationError);
  // Language and texts both have to survive the four failures, so Load may replace them only once
  // the whole file has been read and accepted.
  EXPECT_EQ(table.Language(), "en");
  EXPECT_EQ(table.Get("A"), "kept");
  std::filesystem::remove_all(dir);
}

}  // namespace
