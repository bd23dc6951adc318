#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/balance/BalanceEnums.h"
#include "foundation/core/Mail.h"
#include "platform/core/NetFormat.h"

class BalanceDataManager;

// The localization keys of cards, roles, spells, tiers, status effects, missions and mail, and the
// texts that tell a time ago or a time left. Times are milliseconds since 1970-01-01 UTC on the
// server's clock; now is the session's current server time. Apart from Format, a text whose
// placeholders ask for more arguments than given fails with eng::FormatError.
class LocalizationUtils {
 public:
  // The text of `key` with the arguments put in; the key itself when anything fails.
  template <class... Args>
  static std::string Format(std::string_view key, const Args&... args) {
    const std::array<eng::FormatArg, sizeof...(Args)> list{eng::FormatArg(args)...};
    return FormatList(key, list);
  }
  static std::string FormatList(std::string_view key, std::span<const eng::FormatArg> args) noexcept;

  // Card texts by the card's key, from the app's balance data (or the one given). A card type the
  // balance data lacks gives the text of the empty key for its name, the empty text otherwise.
  static std::string MakeCardName(int type);
  static std::string MakeCardDesc(int type);
  static std::string MakeCardDetailDesc(int type);
  // A spell card's "SPELL_<action>", a hero card's "ROLE_<role>".
  static std::string MakeCardRole(int type);
  static std::string MakeCardName(int type, const BalanceDataManager& balance);
  static std::string MakeCardDesc(int type, const BalanceDataManager& balance);
  static std::string MakeCardDetailDesc(int type, const BalanceDataManager& balance);
  static std::string MakeCardRole(int type, const BalanceDataManager& balance);

  static std::string MakeLeagueTierName(int tier);
  static std::string MakeStatusEffect(StatusEffectType type);
  static std::string MakeMissionName(MissionType type, int count);
  static std::string MakeEventMissionName(int id);

  static std::string MakeAgoTime(std::int64_t time);
  // Time left until endTime; a negative endTime means no end.
  static std::string MakeExpireTime(std::int64_t endTime);
  static std::string MakeEndTime(std::int64_t endTime);
  static std::string MakeRefreshTime(std::int64_t endTime);
  static std::string MakeStartTime(std::int64_t endTime);

  static std::string MakeMailTitle(const Core::Mail& mail);
  // A battle-result or season-reward mail whose metadata cannot be read shows its own message.
  static std::string MakeMailMessage(const Core::Mail& mail);

 private:
  static std::string MakeLeftTime(std::string_view prefix, std::int64_t endTime);
};
