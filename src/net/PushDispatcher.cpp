/*
 * Takes one received push, finds its type, parses its bytes as the message belonging to that type
 * and raises the matching event on the EventBus. A few pushes do more: a found match binds the
 * battle and changes the view, mail and notices update the Session before their event, and some
 * show a toast. Failures travel as exceptions up to the handler set by Install, which logs them
 * and drops the push.
 */
#include "net/PushDispatcher.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "battle/simulation/Battle.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "net/GameUi.h"
#include "net/ProtoBufConverter.h"
#include "net/Session.h"
#include "platform/core/Log.h"
#include "protocol.pb.h"

namespace {

// Dispatch treats the numbers between these two as pushes, both ends included. A new push type
// therefore has to be numbered inside the range, or the bounds moved; otherwise it is ignored
// before the switch is reached.
constexpr int FirstPush = static_cast<int>(EventType::MatchingSuccessNotify);
constexpr int LastPush = static_cast<int>(EventType::BattleResultCreateFailNotify);

// The order matters: the record is checked and converted, the battle bound, the view changed, and
// only then do listeners hear of the match, when battle and view have been set up.
void OnMatchingSucceed(const Protocol::MatchingSuccessNotify& push) {
  GameUi& ui = GameUi::Current();
  ui.Vibrate();
  const Core::BattleInfo info = ProtoBufConverter::Convert(
      ProtoBufConverter::Required(push.has_battle(), push.battle(), "MatchingSuccessNotify.battle"));
  // The battle is bound before its view asks for it.
  Battle::Instance().Bind(info);
  ui.ChangeView(ViewType::Battle, false);
  EventBus::Instance().matchmakingSucceed.Raise(info);
}

// Listeners receive the reason; the toast shows the same text whatever the reason is.
void OnMatchingCanceled(const Protocol::MatchingCancelNotify& push) {
  EventBus::Instance().matchmakingCanceled.Raise(push.reason());
  GameUi::Current().Alert("ALERTER_MATCHMAKING_CANCELED");
}

void OnFriendInvitationNotification() {
  // The toast takes the looked-up text as its key, so it is looked up once more there.
  GameUi::Current().Alert(Localization::Current().Get("CONTEXT_FRIEND_INVITATION_RECEIVED"));
}

}  // namespace

void PushDispatcher::Dispatch(const PacketReader& reader) {
  const EventType type = reader.GetNotifyEventType();
  const int number = static_cast<int>(type);
  // Request and tool names are valid types too, so GetNotifyEventType lets them through; they end
  // here without their bytes being read.
  if (number < FirstPush || number > LastPush) return;

  EventBus& bus = EventBus::Instance();
  switch (type) {
    case EventType::MatchingSuccessNotify:
      OnMatchingSucceed(reader.GetNotifyData<Protocol::MatchingSuccessNotify>());
      break;
    case EventType::MatchingCancelNotify:
      OnMatchingCanceled(reader.GetNotifyData<Protocol::MatchingCancelNotify>());
      break;
    case EventType::LobbyEnterNotify:
      bus.lobbyEntered.Raise(reader.GetNotifyData<Protocol::LobbyEnterNotify>());
      break;
    case EventType::AvatarEnterNotify:
      bus.avatarEntered.Raise(reader.GetNotifyData<Protocol::AvatarEnterNotify>());
      break;
    case EventType::AvatarLeaveNotify:
      // Listeners get just the socket id, not the whole message.
      bus.avatarLeaved.Raise(reader.GetNotifyData<Protocol::AvatarLeaveNotify>().socketid());
      break;
    case EventType::AvatarNameChangeNotify:
      bus.avatarNameChanged.Raise(reader.GetNotifyData<Protocol::AvatarNameChangeNotify>());
      break;
    case EventType::AvatarChangeNotify:
      bus.avatarChanged.Raise(reader.GetNotifyData<Protocol::AvatarChangeNotify>());
      break;
    case EventType::AvatarMoveNotify:
      bus.avatarMoved.Raise(reader.GetNotifyData<Protocol::AvatarMoveNotify>());
      break;
    case EventType::BattleStartNotify:
      // Carries nothing to read, so the event is raised even when the push has no bytes.
      bus.battleStarted.Raise();
      break;
    case EventType::BattleSynchronizeNotify: {
      // The message is held in a local because Required returns a reference into it, which Convert
      // reads. An absent step throws before anything is raised.
      const auto push = reader.GetNotifyData<Protocol::BattleSynchronizeNotify>();
      bus.stepSynced.Raise(ProtoBufConverter::Convert(
          ProtoBufConverter::Required(push.has_step(), push.step(), "BattleSynchronizeNotify.step")));
      break;
    }
    case EventType::BattleCardReplaceNotify:
      bus.battleCardReplayNotified.Raise(reader.GetNotifyData<Protocol::BattleCardReplaceNotify>());
      break;
    case EventType::PlayerBattleEnterNotify: {
      const auto push = reader.GetNotifyData<Protocol::PlayerBattleEnterNotify>();
      // Only the player's user id is passed on, though the whole player record must be present.
      bus.playerBattleEntered.Raise(
          ProtoBufConverter::Required(push.has_player(), push.player(), "PlayerBattleEnterNotify.player").userid());
      break;
    }
    case EventType::PlayerBattleLeaveNotify:
      bus.playerBattleLeaved.Raise(reader.GetNotifyData<Protocol::PlayerBattleLeaveNotify>());
      break;
    case EventType::ChatNotify:
      bus.chatReceived.Raise(reader.GetNotifyData<Protocol::ChatNotify>());
      break;
    case EventType::FriendInvitationNotify:
      // Parsing still acts as a check: a push without readable bytes throws here, and no toast
      // appears.
      reader.GetNotifyData<Protocol::FriendInvitationNotify>();  // read, though none of it is used
      OnFriendInvitationNotification();
      break;
    case EventType::MailNotify: {
      // Counted before the mail is read: an unreadable mail still counts as unread.
      Session& session = Session::Require();
      // Goes through the setter so that unreadMailsChanged is raised as well: with 3 unread mails,
      // listeners hear 4 before mailReceived.
      session.SetUnreadMails(session.UnreadMails() + 1);
      const auto push = reader.GetNotifyData<Protocol::MailNotify>();
      bus.mailReceived.Raise(
          ProtoBufConverter::Convert(ProtoBufConverter::Required(push.has_mail(), push.mail(), "MailNotify.mail")));
      break;
    }
    case EventType::EmoteNotify:
      bus.emoteReceived.Raise(reader.GetNotifyData<Protocol::EmoteNotify>());
      break;
    case EventType::NoticeChangeNotify: {
      Session& session = Session::Require();
      // ToList copies the texts out before the temporary message ends with this statement. The
      // session gets a newly made list, and it is stored before the event so that listeners and
      // the session agree.
      session.SetNotices(std::make_shared<std::vector<std::string>>(
          ProtoBufConverter::ToList(reader.GetNotifyData<Protocol::NoticeChangeNotify>().notices())));
      bus.noticeChanged.Raise(*session.Notices());
      break;
    }
    case EventType::CustomBattleInviteNotify: {
      const auto push = reader.GetNotifyData<Protocol::CustomBattleInviteNotify>();
      // The braces fill the event's argument by position: battle id, sender's avatar, sender's
      // name.
      bus.customBattleInvited.Raise({push.battleid(), push.senderavatar(), push.sendername()});
      break;
    }
    case EventType::CustomBattleInviteRejectNotify:
      bus.customBattleInviteRejected.Raise();
      break;
    case EventType::BattleResultCreateSuccessNotify:
      bus.battleResultCreateSucceed.Raise(reader.GetNotifyData<Protocol::BattleResultCreateSuccessNotify>());
      break;
    case EventType::BattleResultCreateFailNotify:
      bus.battleResultCreateFailed.Raise(reader.GetNotifyData<Protocol::BattleResultCreateFailNotify>());
      break;
    default:  // BattleEndNotify, FriendInvitationAcceptNotify: nobody acts on them
      break;
  }
}

void PushDispatcher::Install(GameClient& client) {
  // The lambda captures nothing, so it does not depend on the lifetime of any object here.
  // Catching inside it keeps one bad push from reaching the client's own code; the next push is
  // dispatched as usual.
  client.SetNotifyHandler([](const PacketReader& reader) {
    try {
      Dispatch(reader);
    } catch (const std::exception& error) {
      eng::Log::Warning(std::string("push dropped: ") + error.what());
    }
  });
}
