/*
 * Turns numeric result codes into names by binary search in a table fixed at compile time. Find
 * does the lookup and Name adds a fallback to digits, so Name has text for any number. The search
 * depends on the table's ascending order, which is checked during compilation.
 */
#include "protocol/ResponseCodeNames.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Ascending by code.
constexpr std::array<std::pair<std::int32_t, std::string_view>, 65> kNames{{
    {0, "None"},
    {1, "Ok"},
    {10, "InvalidVersion"},
    {11, "FireBaseTokenExpired"},
    {100, "InvalidPassword"},
    {101, "NotLogined"},
    {102, "SessionExpired"},
    {103, "IapvalidationFailed"},
    {104, "DifferentSeason"},
    {105, "BattlePassNotUpgraded"},
    {106, "AlreadyReceivedSeasonReward"},
    {107, "MatchmakingNotStarted"},
    {108, "CoopPlayCountAlreadyFull"},
    {109, "TargetIsInBattle"},
    {110, "InvalidAuthType"},
    {111, "DupliatedName"},
    {112, "NotAllowedText"},
    {113, "NotAllowedCharacter"},
    {114, "NotAllowedNameLength"},
    {115, "TooFastRequest"},
    {116, "AlreadyCompletedMission"},
    {117, "InvalidLootBox"},
    {118, "AlreadyReadMail"},
    {119, "AlreadySentInvitation"},
    {120, "CardIsMaxLevel"},
    {121, "AlreadyBattlePassUpgraded"},
    {122, "InvalidDeck"},
    {123, "AlreadyCardIsInDeck"},
    {124, "DeckIsFull"},
    {125, "BattleIsFull"},
    {126, "TargetIsSelf"},
    {127, "NotDuringEvent"},
    {128, "OpponentReturned"},
    {129, "NameChangeBlocked"},
    {200, "CoinNotEnough"},
    {201, "CrystalNotEnough"},
    {202, "GoldNotEnough"},
    {203, "SpecialShopProductStockNotEnough"},
    {204, "CoinChargeCountNotEnough"},
    {205, "TrophyNotEnough"},
    {206, "CoopPlayCountNotEnough"},
    {207, "CoopPlayChargeCountNotEnough"},
    {208, "FriendSlotNotEnough"},
    {209, "SpecialShopRefreshCountNotEnough"},
    {210, "MissionPerformedCountNotEnough"},
    {211, "CardExpNotEnough"},
    {212, "OpenNormalLootBoxWithAdCountNotEnough"},
    {213, "OpenPremiumLootBoxWithAdCountNotEnough"},
    {214, "ShopProductStockNotEnough"},
    {215, "TargetFriendSlotNotEnough"},
    {216, "RefreshSpecialShopWithAdCountNotEnough"},
    {300, "UserNotFound"},
    {301, "BattleTokenNotFound"},
    {302, "SessionNotFound"},
    {303, "DeckNotFound"},
    {304, "SeasonRecordNotFound"},
    {305, "MailNotFound"},
    {306, "BattleNotFound"},
    {307, "BattleResultNotFound"},
    {308, "InvitationNotFound"},
    {309, "CardNotFound"},
    {400, "Banned"},
    {500, "InternalError"},
    {501, "InMaintenance"},
    {4444, "PacketError"},
}};

// An entry put in the wrong place stops the build. So does a declared size larger than the list:
// the array is padded with code 0 after 4444. Equal neighbours pass, and Find would then return
// the first of them.
static_assert(std::is_sorted(kNames.begin(), kNames.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; }));

}  // namespace

std::optional<std::string_view> ResponseCodeNames::Find(std::int32_t code) {
  // Finds the first entry not below the code, which need not be the code itself: 130 lands on the
  // entry for 200.
  auto it = std::lower_bound(kNames.begin(), kNames.end(), code,
                             [](const auto& entry, std::int32_t c) { return entry.first < c; });
  // The end test must come first: 5000 is past the last entry, and there is nothing to dereference
  // there.
  if (it == kNames.end() || it->first != code) return std::nullopt;
  // The view points at a string literal, so it stays valid for the whole run.
  return it->second;
}

std::string ResponseCodeNames::Name(std::int32_t code) {
  // 104 gives DifferentSeason, while 999 has no entry and gives 999.
  if (auto name = Find(code)) return std::string(*name);
  return std::to_string(code);
}
