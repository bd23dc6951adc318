/*
 * Keeps one constant table row per EventType value and answers lookups in both directions. Going
 * from value to row is a binary search, which Info, and through it Name and IsBlocking, turns into
 * a result or an exception. Going from wire name to value uses a hash map that Find builds from
 * the same table on its first call, and Parse adds the exception for unknown names. The views and
 * references handed out point into static data, so they stay valid for the whole run.
 */
#include "protocol/EventType.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace {

// The wire name is the enumerator itself, spelled by the preprocessor so the two cannot drift.
#define REQ(value, request, response, kind) \
  EventTypeInfo { EventType::value, #value, request, response, EventKind::kind##Request, PushHandling::NotAPush }
// A push has no reply, so its response text is empty, and the third argument says what the client
// does with the bytes. The message text can be empty too: BattleEndNotify has none and is marked
// Ignored.
#define PUSH(value, message, handling) \
  EventTypeInfo { EventType::value, #value, message, "", EventKind::Push, PushHandling::handling }
// Tool rows have both message names, like requests, but a kind of their own, so IsBlocking is
// false for them.
#define TOOL(value, request, response) \
  EventTypeInfo { EventType::value, #value, request, response, EventKind::ToolRequest, PushHandling::NotAPush }

// Ascending by value. Requests: the message is the name with "Req" appended where it lacks it, the
// response the same with "Res"; 13 and 29 are the two exceptions.
constexpr std::array kEvents{
    EventTypeInfo{EventType::None, "None", "", "", EventKind::None, PushHandling::NotAPush},
    REQ(VerifyUserNameReq, "VerifyUserNameReq", "VerifyUserNameRes", Blocking),
    REQ(LoginReq, "LoginReq", "LoginRes", Blocking),
    REQ(BindAccountReq, "BindAccountReq", "BindAccountRes", Blocking),
    REQ(ChangeAvatarReq, "ChangeAvatarReq", "ChangeAvatarRes", Blocking),
    REQ(ChangeMainDeckReq, "ChangeMainDeckReq", "ChangeMainDeckRes", Blocking),
    REQ(ChangeNameReq, "ChangeNameReq", "ChangeNameRes", Blocking),
    REQ(ChatReq, "ChatReq", "ChatRes", NonBlocking),
    REQ(CreateAccountReq, "CreateAccountReq", "CreateAccountRes", Blocking),
    REQ(EndBattleReq, "EndBattleReq", "EndBattleRes", Blocking),
    REQ(LeaveBattleReq, "LeaveBattleReq", "LeaveBattleRes", Blocking),
    REQ(EnterLobbyReq, "EnterLobbyReq", "EnterLobbyRes", NonBlocking),
    REQ(GetBattleResult, "GetBattleResultReq", "GetBattleResultRes", Blocking),
    REQ(GetMailListReq, "GetMailListReq", "GetMaliListRes", NonBlocking),
    REQ(ReadMailReq, "ReadMailReq", "ReadMailRes", Blocking),
    REQ(ReadAllMail, "ReadAllMailReq", "ReadAllMailRes", Blocking),
    REQ(GetRankListReq, "GetRankListReq", "GetRankListRes", NonBlocking),
    REQ(EnterMainViewReq, "EnterMainViewReq", "EnterMainViewRes", NonBlocking),
    REQ(MoveAvatarReq, "MoveAvatarReq", "MoveAvatarRes", NonBlocking),
    REQ(OpenLootBoxReq, "OpenLootBoxReq", "OpenLootBoxRes", Blocking),
    REQ(StartBattleReq, "StartBattleReq", "StartBattleRes", Blocking),
    REQ(StartMatchmakingReq, "StartMatchmakingReq", "StartMatchmakingRes", Blocking),
    REQ(StopMatchmakingReq, "StopMatchmakingReq", "StopMatchmakingRes", Blocking),
    REQ(SwapCardReq, "SwapCardReq", "SwapCardRes", Blocking),
    REQ(ReportAlive, "ReportAliveReq", "ReportAliveRes", NonBlocking),
    REQ(SynchronizeBattle, "SynchronizeBattleReq", "SynchronizeBattleRes", NonBlocking),
    REQ(UpgradeCardReq, "UpgradeCardReq", "UpgradeCardRes", Blocking),
    REQ(GetSeasonRewardReq, "GetSeasonRewardReq", "GetSeasonRewardRes", Blocking),
    REQ(WatchCoinChargeAd, "WatchCoinChargeAdReq", "WatchCoinChargeAdRes", Blocking),
    REQ(WatchCoopPlayCountChargeAd, "WatchCoopPlayAdReq", "WatchCoopPlayAdRes", Blocking),
    REQ(SendEmoteReq, "SendEmoteReq", "SendEmoteRes", NonBlocking),
    REQ(CompleteDailyMission, "CompleteDailyMissionReq", "CompleteDailyMissionRes", Blocking),
    REQ(CompleteNormalMission, "CompleteNormalMissionReq", "CompleteNormalMissionRes", Blocking),
    REQ(CompleteEventMission, "CompleteEventMissionReq", "CompleteEventMissionRes", Blocking),
    REQ(VerifyShopProductReq, "VerifyShopProductReq", "VerifyShopProductRes", Blocking),
    REQ(PurchaseShopProductReq, "PurchaseShopProductReq", "PurchaseShopProductRes", Blocking),
    REQ(VerifySpecialShopProductReq, "VerifySpecialShopProductReq", "VerifySpecialShopProductRes", Blocking),
    REQ(PurchaseSpecialShopProductReq, "PurchaseSpecialShopProductReq", "PurchaseSpecialShopProductRes", Blocking),
    REQ(GetSpecialShopProductListReq, "GetSpecialShopProductListReq", "GetSpecialShopProductListRes", Blocking),
    REQ(RefreshSpecialShopReq, "RefreshSpecialShopReq", "RefreshSpecialShopRes", Blocking),
    REQ(GetFriendListReq, "GetFriendListReq", "GetFriendListRes", Blocking),
    REQ(GetFriendInvitationListReq, "GetFriendInvitationListReq", "GetFriendInvitationListRes", Blocking),
    REQ(SendFriendInvitationReq, "SendFriendInvitationReq", "SendFriendInvitationRes", Blocking),
    REQ(AcceptFriendInvitationReq, "AcceptFriendInvitationReq", "AcceptFriendInvitationRes", Blocking),
    REQ(RejectFriendInvitationReq, "RejectFriendInvitationReq", "RejectFriendInvitationRes", Blocking),
    REQ(RemoveFriendReq, "RemoveFriendReq", "RemoveFriendRes", Blocking),
    REQ(CreateCustomBattle, "CreateCustomBattleReq", "CreateCustomBattleRes", Blocking),
    REQ(JoinCustomBattle, "JoinCustomBattleReq", "JoinCustomBattleRes", Blocking),
    REQ(DestroyCustomBattle, "DestroyCustomBattleReq", "DestroyCustomBattleRes", Blocking),
    REQ(GetUserInfo, "GetUserInfoReq", "GetUserInfoRes", NonBlocking),
    REQ(RejectCustomBattleInvite, "RejectCustomBattleInviteReq", "RejectCustomBattleInviteRes", Blocking),
    REQ(SwitchToSingleBattle, "SwitchToSingleBattleReq", "SwitchToSingleBattleRes", Blocking),
    REQ(ChargeCoin, "ChargeCoinReq", "ChargeCoinRes", Blocking),
    REQ(ReportCorruptBattle, "ReportCorruptBattleReq", "ReportCorruptBattleRes", NonBlocking),
    REQ(ChangeSelfIntroduction, "ChangeSelfIntroductionReq", "ChangeSelfIntroductionRes", Blocking),
    REQ(ReportUser, "ReportUserReq", "ReportUserRes", Blocking),
    REQ(PauseBattle, "PauseBattleReq", "PauseBattleRes", NonBlocking),
    REQ(SetPreferredCards, "SetPreferredCardsReq", "SetPreferredCardsRes", Blocking),
    REQ(ReplaceBattleCard, "ReplaceBattleCardReq", "ReplaceBattleCardRes", Blocking),
    REQ(WatchSpecialShopAd, "WatchSpecialShopAdReq", "WatchSpecialShopAdRes", Blocking),
    PUSH(MatchingSuccessNotify, "MatchingSuccessNotify", Parsed),
    PUSH(MatchingCancelNotify, "MatchingCancelNotify", Parsed),
    PUSH(LobbyEnterNotify, "LobbyEnterNotify", Parsed),
    PUSH(AvatarEnterNotify, "AvatarEnterNotify", Parsed),
    PUSH(AvatarLeaveNotify, "AvatarLeaveNotify", Parsed),
    PUSH(AvatarNameChangeNotify, "AvatarNameChangeNotify", Parsed),
    PUSH(AvatarChangeNotify, "AvatarChangeNotify", Parsed),
    PUSH(AvatarMoveNotify, "AvatarMoveNotify", Parsed),
    PUSH(BattleStartNotify, "BattleStartNotify", NotParsed),
    PUSH(BattleEndNotify, "", Ignored),
    PUSH(BattleSynchronizeNotify, "BattleSynchronizeNotify", Parsed),
    PUSH(BattleCardReplaceNotify, "BattleCardReplaceNotify", Parsed),
    PUSH(PlayerBattleEnterNotify, "PlayerBattleEnterNotify", Parsed),
    PUSH(PlayerBattleLeaveNotify, "PlayerBattleLeaveNotify", Parsed),
    PUSH(ChatNotify, "ChatNotify", Parsed),
    PUSH(FriendInvitationNotify, "FriendInvitationNotify", Parsed),
    PUSH(FriendInvitationAcceptNotify, "FriendInvitationAcceptNotify", Ignored),
    PUSH(MailNotify, "MailNotify", Parsed),
    PUSH(EmoteNotify, "EmoteNotify", Parsed),
    PUSH(NoticeChangeNotify, "NoticeChangeNotify", Parsed),
    PUSH(CustomBattleInviteNotify, "CustomBattleInviteNotify", Parsed),
    PUSH(CustomBattleInviteRejectNotify, "CustomBattleInviteRejectNotify", NotParsed),
    PUSH(BattleResultCreateSuccessNotify, "BattleResultCreateSuccessNotify", Parsed),
    PUSH(BattleResultCreateFailNotify, "BattleResultCreateFailNotify", Parsed),
    TOOL(CheatReq, "CheatReq", "CheatRes"),
    TOOL(ForceUpdateBalanceDataReq, "ForceUpdateBalanceDataReq", "ForceUpdateBalanceDataRes"),
    TOOL(GetBattleLogList, "GetBattleLogListReq", "GetBattleLogListRes"),
    TOOL(GetBattleLog, "GetBattleLogReq", "GetBattleLogRes"),
};

#undef REQ
#undef PUSH
#undef TOOL

// One row for None, 59 requests, 24 pushes and 4 tool messages: 1 + 59 + 24 + 4 = 88. The check
// counts rows, not enumerators, so a new enumerator needs its own row and a higher number here; a
// value without a row makes Info throw.
static_assert(kEvents.size() == 88);
// FindInfo's binary search works only on ascending values, so a row put in the wrong place stops
// the build here instead of making lookups miss at run time.
static_assert(std::is_sorted(kEvents.begin(), kEvents.end(),
                             [](const EventTypeInfo& a, const EventTypeInfo& b) { return a.type < b.type; }));
// is_sorted lets equal neighbours pass, so duplicates need their own check. In a sorted table
// equal values stand side by side, which is why comparing neighbours is enough.
static_assert(std::adjacent_find(kEvents.begin(), kEvents.end(), [](const EventTypeInfo& a, const EventTypeInfo& b) {
                return a.type == b.type;
              }) == kEvents.end());

const EventTypeInfo* FindInfo(EventType type) {
  // lower_bound stops at the first row whose value is not below type, which need not be a match. A
  // cast number such as 60 falls in the gap after 59 and lands on the row for 10000; 60004 runs
  // past the last row.
  auto it = std::lower_bound(kEvents.begin(), kEvents.end(), type,
                             [](const EventTypeInfo& info, EventType t) { return info.type < t; });
  // The end check must come first, since the end iterator must not be read. For 60 the row found
  // holds 10000, so the comparison fails and the result is null.
  return it != kEvents.end() && it->type == type ? &*it : nullptr;
}

}  // namespace

// An EventType can hold any 32-bit number through a cast, so a missing row is possible even with a
// full table.
const EventTypeInfo& EventTypeExtensions::Info(EventType type) {
  if (const EventTypeInfo* info = FindInfo(type)) return *info;
  throw std::out_of_range("no EventType has the value " + std::to_string(static_cast<std::int32_t>(type)));
}

std::string_view EventTypeExtensions::Name(EventType type) { return Info(type).name; }

// None is an ordinary entry: the text "None" gives EventType::None, which is a found result and
// differs from nullopt. Message names do not count: "GetBattleResult" is found,
// "GetBattleResultReq" is not.
std::optional<EventType> EventTypeExtensions::Find(std::string_view name) {
  // Built once, on the first call; C++ makes other threads wait until a local static is ready. The
  // keys are views of the table's literals, so they cannot dangle.
  static const auto byName = [] {
    std::unordered_map<std::string_view, EventType> map;
    for (const EventTypeInfo& info : kEvents) map.emplace(info.name, info.type);
    return map;
  }();
  auto it = byName.find(name);
  if (it == byName.end()) return std::nullopt;
  return it->second;
}

EventType EventTypeExtensions::Parse(std::string_view name) {
  // The optional is tested for presence, not for its value, so the text for None, whose number is
  // 0, parses without an exception.
  if (auto type = Find(name)) return *type;
  throw std::invalid_argument("unknown message type \"" + std::string(name) + "\"");
}

// The span refers to the table itself and includes the row for None, so code that wants only real
// messages has to skip that first entry.
std::span<const EventTypeInfo> EventTypeExtensions::All() { return kEvents; }
