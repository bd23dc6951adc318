#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The message type of every request, push and tool message. Only the enumerator's name goes on the
// wire, as text; the numbers never leave the client (push dispatch switches on value - 10000).
// It cannot live in the schema: its names would collide with the message names there.
enum class EventType : std::int32_t {
  None = 0,
  VerifyUserNameReq = 1,
  LoginReq = 2,
  BindAccountReq = 3,
  ChangeAvatarReq = 4,
  ChangeMainDeckReq = 5,
  ChangeNameReq = 6,
  ChatReq = 7,
  CreateAccountReq = 8,
  EndBattleReq = 9,
  LeaveBattleReq = 10,
  EnterLobbyReq = 11,
  GetBattleResult = 12,
  GetMailListReq = 13,
  ReadMailReq = 14,
  ReadAllMail = 15,
  GetRankListReq = 16,
  EnterMainViewReq = 17,
  MoveAvatarReq = 18,
  OpenLootBoxReq = 19,
  StartBattleReq = 20,
  StartMatchmakingReq = 21,
  StopMatchmakingReq = 22,
  SwapCardReq = 23,
  ReportAlive = 24,
  SynchronizeBattle = 25,
  UpgradeCardReq = 26,
  GetSeasonRewardReq = 27,
  WatchCoinChargeAd = 28,
  WatchCoopPlayCountChargeAd = 29,
  SendEmoteReq = 30,
  CompleteDailyMission = 31,
  CompleteNormalMission = 32,
  CompleteEventMission = 33,
  VerifyShopProductReq = 34,
  PurchaseShopProductReq = 35,
  VerifySpecialShopProductReq = 36,
  PurchaseSpecialShopProductReq = 37,
  GetSpecialShopProductListReq = 38,
  RefreshSpecialShopReq = 39,
  GetFriendListReq = 40,
  GetFriendInvitationListReq = 41,
  SendFriendInvitationReq = 42,
  AcceptFriendInvitationReq = 43,
  RejectFriendInvitationReq = 44,
  RemoveFriendReq = 45,
  CreateCustomBattle = 46,
  JoinCustomBattle = 47,
  DestroyCustomBattle = 48,
  GetUserInfo = 49,
  RejectCustomBattleInvite = 50,
  SwitchToSingleBattle = 51,
  ChargeCoin = 52,
  ReportCorruptBattle = 53,
  ChangeSelfIntroduction = 54,
  ReportUser = 55,
  PauseBattle = 56,
  SetPreferredCards = 57,
  ReplaceBattleCard = 58,
  WatchSpecialShopAd = 59,

  MatchingSuccessNotify = 10000,
  MatchingCancelNotify = 10001,
  LobbyEnterNotify = 10002,
  AvatarEnterNotify = 10003,
  AvatarLeaveNotify = 10004,
  AvatarNameChangeNotify = 10005,
  AvatarChangeNotify = 10006,
  AvatarMoveNotify = 10007,
  BattleStartNotify = 10008,
  BattleEndNotify = 10009,
  BattleSynchronizeNotify = 10010,
  BattleCardReplaceNotify = 10011,
  PlayerBattleEnterNotify = 10012,
  PlayerBattleLeaveNotify = 10013,
  ChatNotify = 10014,
  FriendInvitationNotify = 10015,
  FriendInvitationAcceptNotify = 10016,
  MailNotify = 10017,
  EmoteNotify = 10018,
  NoticeChangeNotify = 10019,
  CustomBattleInviteNotify = 10020,
  CustomBattleInviteRejectNotify = 10021,
  BattleResultCreateSuccessNotify = 10022,
  BattleResultCreateFailNotify = 10023,

  CheatReq = 60000,
  ForceUpdateBalanceDataReq = 60001,
  GetBattleLogList = 60002,
  GetBattleLog = 60003,
};

enum class EventKind {
  None,                // EventType::None: no message
  BlockingRequest,     // waits in the single-file request queue
  NonBlockingRequest,  // sent at once
  Push,                // arrives as the socket event "notify"
  ToolRequest,         // defined by the schema, never sent by the client
};

// What the client does with a push of this type.
enum class PushHandling {
  NotAPush,
  Parsed,     // the bytes are parsed as the push message
  NotParsed,  // the push matters, its (empty) bytes are not read
  Ignored,    // recognised and dropped
};

struct EventTypeInfo {
  EventType type;
  std::string_view name;             // the text on the wire
  std::string_view message;          // request or push message; empty when the type has none
  std::string_view responseMessage;  // empty for pushes and for None
  EventKind kind;
  PushHandling push;
};

class EventTypeExtensions {
 public:
  // The wire text of a type. Throws std::out_of_range for a number that is no EventType value.
  static std::string_view Name(EventType type);

  static const EventTypeInfo& Info(EventType type);

  // Exact, case-sensitive match against the enumerator names; nothing for any other text.
  static std::optional<EventType> Find(std::string_view name);

  // As Find, but an unknown name throws std::invalid_argument naming it.
  static EventType Parse(std::string_view name);

  static bool IsBlocking(EventType type) { return Info(type).kind == EventKind::BlockingRequest; }

  // Every value in ascending order.
  static std::span<const EventTypeInfo> All();
};
