/*
 * Builds the display texts for cards, missions, times and mails by composing a table key from a
 * prefix and an enum name, number or card key, then looking it up in the app's current table. Card
 * texts first resolve the card type through balance data, either the app's own or one the caller
 * passes. Times are measured against the session's server tick and pick a key by their largest
 * non-zero unit. Mail texts choose by category and may read the mail's JSON metadata. Outside
 * FormatList, a text that asks for more arguments than it gets throws to the caller.
 */
#include "foundation/localization/LocalizationUtils.h"

#include "foundation/EnumNames.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/SessionInfo.h"
#include "foundation/core/JsonText.h"
#include "foundation/singletons/SingletonDataAsset.h"
#include "foundation/core/MailMetaData.h"
#include "foundation/localization/Localization.h"
#include "foundation/utils/TimeUtils.h"

namespace {

const Localization& Texts() { return Localization::Current(); }

std::int64_t Now() { return SessionInfo::Current().GetCurrentServerTick(); }

// Absent balance data and an unknown type both come back as nullopt, so the callers below need a
// single check.
std::optional<CardData> FindCard(int type, const BalanceDataManager* balance) {
  return balance ? balance->FindCard(type) : std::nullopt;
}

const BalanceDataManager* AppBalance() { return SingletonDataAsset<BalanceDataManager>::Instance(); }

// An unknown card still goes through the table here, under the empty key, whereas CardText skips
// the lookup.
std::string CardName(int type, const BalanceDataManager* balance) {
  const auto card = FindCard(type, balance);
  return Texts().Get(card ? "CARD_NAME_" + card->key : std::string());
}

std::string CardText(std::string_view prefix, int type, const BalanceDataManager* balance) {
  const auto card = FindCard(type, balance);
  return card ? Texts().Get(std::string(prefix) + card->key) : std::string();
}

// The key comes from the action for a spell and from the role for a hero; other categories have no
// role text and give an empty string.
std::string CardRole(int type, const BalanceDataManager* balance) {
  const auto card = FindCard(type, balance);
  if (!card) return {};
  if (card->category == CardCategory::Spell) return Texts().Get("SPELL_" + EnumNames::Name(card->spell.action));
  if (card->category == CardCategory::Hero) return Texts().Get("ROLE_" + EnumNames::Name(card->hero.role));
  return {};
}

}  // namespace

// Nothing may escape a noexcept function, or the program terminates. A failed format therefore
// shows the bare key, and if copying the key fails too, for lack of memory, the empty string needs
// no allocation.
std::string LocalizationUtils::FormatList(std::string_view key, std::span<const eng::FormatArg> args) noexcept {
  try {
    return Texts().GetFormat(key, args);
  } catch (...) {
    try {
      return std::string(key);
    } catch (...) {
      return {};
    }
  }
}

std::string LocalizationUtils::MakeCardName(int type) { return CardName(type, AppBalance()); }
std::string LocalizationUtils::MakeCardDesc(int type) { return CardText("CARD_DESC_", type, AppBalance()); }
std::string LocalizationUtils::MakeCardDetailDesc(int type) { return CardText("CARD_DETAIL_DESC_", type, AppBalance()); }
std::string LocalizationUtils::MakeCardRole(int type) { return CardRole(type, AppBalance()); }

std::string LocalizationUtils::MakeCardName(int type, const BalanceDataManager& balance) {
  return CardName(type, &balance);
}
std::string LocalizationUtils::MakeCardDesc(int type, const BalanceDataManager& balance) {
  return CardText("CARD_DESC_", type, &balance);
}
std::string LocalizationUtils::MakeCardDetailDesc(int type, const BalanceDataManager& balance) {
  return CardText("CARD_DETAIL_DESC_", type, &balance);
}
std::string LocalizationUtils::MakeCardRole(int type, const BalanceDataManager& balance) {
  return CardRole(type, &balance);
}

std::string LocalizationUtils::MakeLeagueTierName(int tier) {
  return Texts().Get("LEAGUE_TIER_" + std::to_string(tier));
}

std::string LocalizationUtils::MakeStatusEffect(StatusEffectType type) {
  return Texts().Get("STATUS_EFFECT_" + EnumNames::Name(type));
}

std::string LocalizationUtils::MakeMissionName(MissionType type, int count) {
  return Texts().GetFormat("MISSION_" + EnumNames::Name(type), count);
}

// Formatting without arguments still runs the text through the composite format, so a placeholder
// in it throws instead of being shown.
std::string LocalizationUtils::MakeEventMissionName(int id) {
  return eng::NetFormat::Format(Texts().Get("EVENT_MISSION_" + std::to_string(id)));
}

// Shows at most the two largest units and drops the rest: 1 day, 3 hours and 20 minutes ago uses
// the day-hour text with 1 and 3. Below one minute no number is shown.
std::string LocalizationUtils::MakeAgoTime(std::int64_t time) {
  int day = 0, hour = 0, min = 0, sec = 0;
  TimeUtils::TickToDayAndTime(Now() - time, day, hour, min, sec);
  if (day > 0) return Texts().GetFormat("AGO_TIME_DAY_HOUR", day, hour);
  if (hour > 0) return Texts().GetFormat("AGO_TIME_HOUR_MIN", hour, min);
  if (min > 0) return Texts().GetFormat("AGO_TIME_MIN", min);
  return Texts().Get("AGO_TIME_LATELY");
}

std::string LocalizationUtils::MakeExpireTime(std::int64_t endTime) { return MakeLeftTime("EXPIRE", endTime); }
std::string LocalizationUtils::MakeEndTime(std::int64_t endTime) { return MakeLeftTime("END", endTime); }
std::string LocalizationUtils::MakeRefreshTime(std::int64_t endTime) { return MakeLeftTime("REFRESH", endTime); }
std::string LocalizationUtils::MakeStartTime(std::int64_t endTime) { return MakeLeftTime("START", endTime); }

// The four public countdowns differ only in the prefix, so each prefix needs its own _INFINITE,
// _TIME_DAY_HOUR, _TIME_HOUR_MIN, _TIME_MIN_SEC and _TIME_SEC texts. With 2 hours, 5 minutes and 9
// seconds left, "END" picks END_TIME_HOUR_MIN with 2 and 5.
std::string LocalizationUtils::MakeLeftTime(std::string_view prefix, std::int64_t endTime) {
  const std::string p(prefix);
  // A negative end means no end at all. It has to be tested before the clamp below, which would
  // turn it into zero time left.
  if (endTime < 0) return Texts().Get(p + "_INFINITE");
  const std::int64_t now = Now();
  // A moment already passed counts as zero left, so it reads as 0 seconds and not as a negative
  // time.
  const std::int64_t left = endTime > now ? endTime - now : 0;
  int day = 0, hour = 0, min = 0, sec = 0;
  TimeUtils::TickToDayAndTime(left, day, hour, min, sec);
  if (day > 0) return Texts().GetFormat(p + "_TIME_DAY_HOUR", day, hour);
  if (hour > 0) return Texts().GetFormat(p + "_TIME_HOUR_MIN", hour, min);
  if (min > 0) return Texts().GetFormat(p + "_TIME_MIN_SEC", min, sec);
  return Texts().GetFormat(p + "_TIME_SEC", sec);
}

std::string LocalizationUtils::MakeMailTitle(const Core::Mail& mail) {
  switch (mail.category) {
    case MailCategory::BattleResult: return Texts().Get("MAIL_TITLE_BATTLE_RESULT");
    // The mail's own title becomes the argument of the localized text here, while the default case
    // shows it unchanged.
    case MailCategory::SeasonEndReward: return Texts().GetFormat("MAIL_TITLE_SEASON_END_REWARD", mail.title);
    default: return mail.title;
  }
}

std::string LocalizationUtils::MakeMailMessage(const Core::Mail& mail) {
  switch (mail.category) {
    case MailCategory::BattleResult: {
      // Metadata that cannot be read falls back to the message stored in the mail, as in the
      // season case below.
      const auto meta = Core::TryReadJsonText<Core::BattleResultMailMetaData>(mail.metaData);
      if (!meta) return mail.message;
      // The metadata holds the battle type as its enum name, so it is compared as text. Co-op
      // shows a score; any other type shows the outcome and two changes.
      if (meta->type == EnumNames::Name(BattleType::Coop)) {
        return Texts().GetFormat("MAIL_MESSAGE_COOP_BATTLE_RESULT", meta->score);
      }
      // The outcome word is looked up first and then inserted, so it is in the same language as
      // the sentence around it.
      return Texts().GetFormat("MAIL_MESSAGE_BATTLE_RESULT", Texts().Get(meta->isWin ? "CONTEXT_VICTORY" : "CONTEXT_DEFEAT"),
                               meta->incLp, meta->incTrophy);
    }
    case MailCategory::SeasonEndReward: {
      const auto meta = Core::TryReadJsonText<Core::SeasonEndRewardMailMetaData>(mail.metaData);
      if (!meta) return mail.message;
      return Texts().GetFormat("MAIL_MESSAGE_SEASON_END_REWARD", meta->rank, meta->totalRank, meta->rankPercentile,
                               MakeLeagueTierName(meta->tier));
    }
    case MailCategory::Product: return Texts().Get("MAIL_MESSAGE_PRODUCT");
    default: return mail.message;
  }
}
