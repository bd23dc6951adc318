/*
 * Sends server pushes through PushDispatcher and checks which events, screen actions and session
 * changes follow. Push builds a packet whose bytes are present, missing or corrupt, and the
 * fixture's Dispatch hands it over and returns the text of an escaped exception. PushEventJournal
 * writes the raised events as lines, while RecordingGameUi keeps what was shown. One table takes
 * each push through all three kinds of bytes; the later tests fix the order of steps and the
 * failure cases. A current BattleContext has to be installed, because a successful match binds the
 * battle.
 */
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/text_format.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/ManualSessionInfo.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "net/PushDispatcher.h"
#include "net/support/RecordingGameUi.h"
#include "net/support/SessionWorld.h"
#include "protocol/MessageCodec.h"

namespace {

using Strings = std::vector<std::string>;

// Finds the generated type by its full name, so the table can name messages as text. The pool
// gives null for an unknown name, which becomes an exception here; otherwise the caller owns a
// new, empty message.
std::unique_ptr<google::protobuf::Message> NewMessage(const std::string& name) {
  const auto* descriptor = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName("Protocol." + name);
  if (descriptor == nullptr) throw std::invalid_argument("no message " + name);
  return std::unique_ptr<google::protobuf::Message>(
      google::protobuf::MessageFactory::generated_factory()->GetPrototype(descriptor)->New());
}

// How a push's bytes arrive.
enum class Bytes { Present, Missing, Corrupt };

// The body is protobuf text format, which is parsed and then serialized as the server's bytes
// would be. An empty body leaves the bytes empty even for a push that does have a message.
sio::Packet Push(const std::string& name, Bytes bytes, const std::string& body = {}) {
  switch (bytes) {
    case Bytes::Present: {
      std::string text;  // some pushes have no message: their bytes stay empty
      if (!body.empty()) {
        auto message = NewMessage(name);
        // A typo in a test's body throws from here. Push runs before Dispatch enters its try
        // block, so such an error ends the test and is not taken for a failure of the dispatcher.
        if (!google::protobuf::TextFormat::ParseFromString(body, message.get())) throw std::invalid_argument(body);
        text = MessageCodec::Serialize(*message);
      }
      sio::Bytes data(text.begin(), text.end());
      return sio::Packet(sio::PacketType::BinaryEvent, "notify", {name, sio::Binary(data)}, {data});
    }
    case Bytes::Missing:
      // The packet holds the event's name and no attachment at all, which is not the same as an
      // attachment of zero bytes.
      return sio::Packet(sio::PacketType::Event, "notify", {name});
    case Bytes::Corrupt:
      // Wire type 7 exists in no message.
      return sio::Packet(sio::PacketType::BinaryEvent, "notify", {name, sio::Binary({0xff})}, {sio::Bytes{0xff}});
  }
  // Gives the function a return value after the switch; the three enumerators all return above.
  return {};
}

template <class Message>
std::string Text(const Message& message) {
  // One line per message. The expected text is made with the same call, so both sides have the
  // same formatting.
  return message.ShortDebugString();
}

// Every push event, written as one line each with its payload.
class PushEventJournal {
 public:
  // Keeps a reference, so the list has to outlive this object. The handlers also capture this, so
  // the object must stay in place while it is subscribed.
  explicit PushEventJournal(Strings& journal) : _journal(journal) {
    EventBus& bus = EventBus::Instance();
    // The events up to the next group carry the wire message itself and are printed whole. Those
    // after them carry plain values or Core records and need a line of their own.
    Message(bus.lobbyEntered, "lobbyEntered");
    Message(bus.avatarEntered, "avatarEntered");
    Message(bus.avatarNameChanged, "avatarNameChanged");
    Message(bus.avatarChanged, "avatarChanged");
    Message(bus.avatarMoved, "avatarMoved");
    Message(bus.battleCardReplayNotified, "battleCardReplayNotified");
    Message(bus.playerBattleLeaved, "playerBattleLeaved");
    Message(bus.chatReceived, "chatReceived");
    Message(bus.emoteReceived, "emoteReceived");
    Message(bus.battleResultCreateSucceed, "battleResultCreateSucceed");
    Message(bus.battleResultCreateFailed, "battleResultCreateFailed");
    Line(bus.avatarLeaved, [](const std::string& id) { return "avatarLeaved " + id; });
    Line(bus.playerBattleEntered, [](const std::string& id) { return "playerBattleEntered " + id; });
    Line(bus.matchmakingCanceled, [](const std::string& reason) { return "matchmakingCanceled " + reason; });
    Line(bus.matchmakingSucceed, [](const Core::BattleInfo& info) {
      return "matchmakingSucceed " + info.id + " players=" + std::to_string(info.players.size());
    });
    // Commands are counted and not printed; their conversion is checked elsewhere.
    Line(bus.stepSynced, [](const Core::BattleStepData& step) {
      return "stepSynced " + step.id + " step=" + std::to_string(step.step) + " rand=" + std::to_string(step.randState) +
             " cmds=" + std::to_string(step.cmds.size());
    });
    Line(bus.mailReceived, [](const Core::Mail& mail) {
      return "mailReceived " + mail._id + " attachments=" + std::to_string(mail.attachments.size());
    });
    Line(bus.noticeChanged, [](const std::vector<std::string>& notices) {
      std::string line = "noticeChanged";
      for (const auto& notice : notices) line += " " + notice;
      return line;
    });
    Line(bus.customBattleInvited, [](const CustomBattleInviteEventData& data) {
      return "customBattleInvited " + data.battleId + " " + std::to_string(data.avatar) + " " + data.name;
    });
    Line(bus.unreadMailsChanged, [](int count) { return "unreadMailsChanged " + std::to_string(count); });
    // These two events have no payload, so they do not fit Line, whose handler takes one argument.
    _subscriptions.Add(bus.battleStarted.Subscribe([this] { _journal.push_back("battleStarted"); }));
    _subscriptions.Add(bus.customBattleInviteRejected.Subscribe([this] { _journal.push_back("customBattleInviteRejected"); }));
  }

 private:
  template <class Event>
  void Message(Event& event, std::string name) {
    // The handler is generic, so the payload type does not have to be named for each event. The
    // name is copied into it because the parameter is gone when the event is raised.
    _subscriptions.Add(event.Subscribe([this, name](const auto& message) { _journal.push_back(name + " " + Text(message)); }));
  }
  template <class Event, class F>
  void Line(Event& event, F line) {
    _subscriptions.Add(event.Subscribe([this, line](const auto& payload) { _journal.push_back(line(payload)); }));
  }

  Strings& _journal;
  EventSubscriptions _subscriptions;
};

class PushDispatcherTest : public ::testing::Test {
 protected:
  // The members are already built when this body runs, so the battle can be made current. The
  // unread count starts at 3, so one mail makes it 4. Setting it can raise an event, which is why
  // the journal is cleared last.
  PushDispatcherTest() {
    BattleContext::SetCurrent(&battle);
    world.session().SetUnreadMails(3);
    journal.clear();
  }
  // Runs before the members are destroyed, so the global pointer never refers to a dead battle.
  ~PushDispatcherTest() override { BattleContext::SetCurrent(nullptr); }

  // Dispatches, and reports what escaped.
  std::string Dispatch(const sio::Packet& packet) {
    try {
      // The reader is built inside the try block, so an exception from reading the packet is
      // reported like one from the dispatcher.
      PushDispatcher::Dispatch(PacketReader(packet));
      return {};
    } catch (const std::exception& error) {
      return error.what();
    }
  }

  // The order of the members matters: the events need the journal, and the battle needs the
  // balance held by the world. Destruction runs the other way round, so the users go first.
  SessionWorld world;
  Strings journal;
  PushEventJournal events{journal};
  RecordingGameUi ui;
  // "me" is the local player's id. The match tests depend on whether this id is among the players
  // of the battle.
  BattleContext battle{BattleContext::Setup{world.balance, std::make_shared<ManualSessionInfo>("me"), nullptr,
                                            nullptr, nullptr}};
};

struct PushCase {
  // Used both as the name of the push and as the name of the message type to build.
  std::string name;
  std::string body;  // text form of the push; with Bytes::Present
  Strings events;    // with the bytes present; "{}" stands for the body as parsed
  Strings shown;
  // What still happens when the bytes are missing or corrupt.
  Strings eventsWithoutBytes = {};
  // Missing and corrupt bytes share one expectation, so what happens before the bytes are read
  // must be the same for both.
  Strings shownWithoutBytes = {};
};

TEST_F(PushDispatcherTest, EveryPushWithItsBytesPresentMissingAndCorrupt) {
  // Asked from the current localization and not spelled out, so the row for this alert holds for
  // whatever text is loaded.
  const std::string invited = Localization::Current().Get("CONTEXT_FRIEND_INVITATION_RECEIVED");
  // A row with a fifth list expects something even without usable bytes. BattleStartNotify has no
  // message to read, so its event comes regardless. MailNotify raises the unread count from 3 to 4
  // before it reads the mail, so the count changes even when the mail cannot be read. A match
  // without usable bytes shows nothing, not even the vibration.
  const std::vector<PushCase> cases = {
      {"MatchingSuccessNotify",
       R"(battle { type: "Dual" id: "b-1" randSeed: 5 players { userId: "me" } players { userId: "them" team: 1 } })",
       {"matchmakingSucceed b-1 players=2"},
       {"vibrate", "view 6"},
       {},
       {}},
      {"MatchingCancelNotify", R"(reason: "timeout")", {"matchmakingCanceled timeout"}, {"alert ALERTER_MATCHMAKING_CANCELED"}},
      {"LobbyEnterNotify", R"(avatars { id: "u-1" socketId: "s-1" } avatars { id: "u-2" type: 3 })", {"lobbyEntered {}"}, {}},
      {"AvatarEnterNotify", R"(avatar { id: "u-3" name: "Cy" rank: 4 })", {"avatarEntered {}"}, {}},
      {"AvatarLeaveNotify", R"(socketId: "s-9")", {"avatarLeaved s-9"}, {}},
      {"AvatarNameChangeNotify", R"(id: "u-1" name: "Di")", {"avatarNameChanged {}"}, {}},
      {"AvatarChangeNotify", R"(id: "u-1" socketId: "s-1" avatar: 7)", {"avatarChanged {}"}, {}},
      {"AvatarMoveNotify", R"(id: "s-1" x: 1.5 y: -2)", {"avatarMoved {}"}, {}},
      {"BattleStartNotify", "", {"battleStarted"}, {}, {"battleStarted"}},
      {"BattleEndNotify", "", {}, {}},
      {"BattleSynchronizeNotify", R"(step { id: "me" step: 3 randState: 4294967295 cmds { id: 1 } cmds { id: 2 } })",
       {"stepSynced me step=3 rand=4294967295 cmds=2"}, {}},
      {"BattleCardReplaceNotify", R"(battleId: "b-1" userId: "them" outCard: 1 inCard: 2)",
       {"battleCardReplayNotified {}"}, {}},
      {"PlayerBattleEnterNotify", R"(battleId: "b-1" player { userId: "them" name: "Th" })",
       {"playerBattleEntered them"}, {}},
      {"PlayerBattleLeaveNotify", R"(userId: "them" battleId: "b-1")", {"playerBattleLeaved {}"}, {}},
      {"ChatNotify", R"(log { id: "u-1" msg: "hi" time: 9 })", {"chatReceived {}"}, {}},
      {"FriendInvitationNotify", R"(userId: "u-5" userName: "Ed")", {}, {"alert " + invited}},
      {"FriendInvitationAcceptNotify", R"(userId: "u-5")", {}, {}},
      {"MailNotify", R"(mail { id: "m-1" attachments { category: 1 point: 5 } })",
       {"unreadMailsChanged 4", "mailReceived m-1 attachments=1"}, {}, {"unreadMailsChanged 4"}},
      {"EmoteNotify", R"(userId: "u-1" type: 12)", {"emoteReceived {}"}, {}},
      {"NoticeChangeNotify", R"(notices: "first" notices: "second")", {"noticeChanged first second"}, {}},
      {"CustomBattleInviteNotify", R"(battleId: "b-2" senderName: "Fa" senderAvatar: 8)",
       {"customBattleInvited b-2 8 Fa"}, {}},
      {"CustomBattleInviteRejectNotify", "", {"customBattleInviteRejected"}, {}, {"customBattleInviteRejected"}},
      {"BattleResultCreateSuccessNotify", R"(battleId: "b-1")", {"battleResultCreateSucceed {}"}, {}},
      {"BattleResultCreateFailNotify", R"(battleId: "b-1" reason: "late")", {"battleResultCreateFailed {}"}, {}},
  };
  // A new push type needs its own row and a higher number here.
  ASSERT_EQ(cases.size(), 24u);  // every push type
  for (const PushCase& c : cases) {
    for (Bytes bytes : {Bytes::Present, Bytes::Missing, Bytes::Corrupt}) {
      SCOPED_TRACE(c.name + (bytes == Bytes::Present ? " present" : bytes == Bytes::Missing ? " missing" : " corrupt"));
      ui.shown.clear();
      // The mail row leaves the count at 4, and each pass must start from 3 again. The journal is
      // cleared after this call, since setting the count may raise an event.
      world.session().SetUnreadMails(3);
      journal.clear();
      const std::string escaped = Dispatch(Push(c.name, bytes, c.body));

      Strings expectedEvents = bytes == Bytes::Present ? c.events : c.eventsWithoutBytes;
      const Strings& expectedShown = bytes == Bytes::Present ? c.shown : c.shownWithoutBytes;
      if (bytes == Bytes::Present) {
        EXPECT_EQ(escaped, "");
        // Fills in the "{}" of an expected line by parsing the body once more and printing it. The
        // event must therefore carry the message with its fields as they were sent.
        for (auto& line : expectedEvents) {
          if (const auto at = line.find("{}"); at != std::string::npos) {
            auto message = NewMessage(c.name);
            ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(c.body, message.get()));
            line.replace(at, 2, message->ShortDebugString());
          }
        }
      }
      EXPECT_EQ(journal, expectedEvents);
      EXPECT_EQ(ui.shown, expectedShown);
      // Only a push whose bytes are read fails without them.
      const bool read = !c.body.empty() && c.name != "FriendInvitationAcceptNotify" && c.name != "BattleEndNotify";
      // ChatNotify, for example, must let an exception out for both missing and corrupt bytes,
      // while BattleStartNotify and FriendInvitationAcceptNotify must let none out for either.
      if (bytes != Bytes::Present) {
        EXPECT_EQ(escaped.empty(), !read) << escaped;
      }
    }
  }
}

TEST_F(PushDispatcherTest, NamesOutsideThePushesAreIgnoredAndUnknownNamesFail) {
  // These names are known but are not pushes. Their bytes are corrupt on purpose: an attempt to
  // read them would throw, so the empty result shows that they are left alone.
  for (const std::string name : {"LoginReq", "CheatReq", "GetBattleLog", "None"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Dispatch(Push(name, Bytes::Corrupt)), "");
  }
  // An unknown name is an error and is not skipped. "loginreq" differs from the accepted
  // "LoginReq" by case alone, so the lookup is case-sensitive.
  for (const std::string name : {"UploadBattleLogReq", "loginreq", ""}) {
    SCOPED_TRACE(name);
    // Calls the dispatcher directly, because the fixture's Dispatch keeps the text of an exception
    // but loses its type.
    EXPECT_THROW(PushDispatcher::Dispatch(PacketReader(Push(name, Bytes::Missing))), std::invalid_argument);
  }
  // A packet without arguments has no name to look up and fails in the same way.
  EXPECT_THROW(PushDispatcher::Dispatch(PacketReader(sio::Packet(sio::PacketType::Event, "notify", {}))),
               std::invalid_argument);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(PushDispatcherTest, MatchingSuccessBindsTheBattleBeforeTheViewAndTheEvent) {
  // The dash tells a handler that never ran from one that ran while no battle was bound.
  std::string boundAtView = "-";
  std::string boundAtEvent = "-";
  // Samples the bound battle at the moment the view changes. Asking after the dispatch would not
  // show which step came first.
  ui.onChangeView = [&] { boundAtView = Battle::Instance().BattleId(); };
  auto subscription = EventBus::Instance().matchmakingSucceed.Subscribe(
      [&](const Core::BattleInfo&) { boundAtEvent = Battle::Instance().BattleId(); });
  Dispatch(Push("MatchingSuccessNotify", Bytes::Present,
                R"(battle { type: "Coop" id: "b-7" players { userId: "them" } players { userId: "me" } })"));
  EXPECT_EQ(boundAtView, "b-7");
  EXPECT_EQ(boundAtEvent, "b-7");
  // "me" is the second player in the body, so the controlled player has number 1.
  EXPECT_EQ(Battle::Instance().ControlPlayerNo(), 1);
}

// The vibration comes before the battle is bound. Binding then fails because "me" is not among the
// players, so neither the view change nor the event follows.
TEST_F(PushDispatcherTest, AMatchWithoutThePlayerBindsNothingAndShowsNothing) {
  const std::string escaped =
      Dispatch(Push("MatchingSuccessNotify", Bytes::Present, R"(battle { id: "b-8" players { userId: "them" } })"));
  EXPECT_NE(escaped, "");
  EXPECT_EQ(ui.shown, (Strings{"vibrate"}));
  EXPECT_TRUE(journal.empty());
}

TEST_F(PushDispatcherTest, AbsentRecordsInsideAPushFailClearly) {
  for (const std::string name :
       {"MatchingSuccessNotify", "BattleSynchronizeNotify", "PlayerBattleEnterNotify", "MailNotify"}) {
    SCOPED_TRACE(name);
    journal.clear();
    ui.shown.clear();
    // Zero bytes parse as a valid message with nothing set, so parsing succeeds and the failure
    // comes from the check for the record inside.
    const std::string escaped = Dispatch(Push(name, Bytes::Present));  // an all-default push
    EXPECT_NE(escaped.find("is missing"), std::string::npos) << escaped;
    // The unread count is raised before the mail record is looked at, so that line may appear. No
    // other event may be raised for a push that lacks its record.
    for (const auto& line : journal) EXPECT_TRUE(line.starts_with("unreadMailsChanged")) << line;
  }
}

TEST_F(PushDispatcherTest, TheNoticeEventCarriesTheSessionsOwnList) {
  // Keeps the address of the list seen by the handler, so that identity can be checked and not
  // just equal content.
  const std::vector<std::string>* carried = nullptr;
  auto subscription =
      EventBus::Instance().noticeChanged.Subscribe([&](const std::vector<std::string>& list) { carried = &list; });
  Dispatch(Push("NoticeChangeNotify", Bytes::Present, R"(notices: "a")"));
  // Asserted first, because the lines below dereference the pointer.
  ASSERT_TRUE(world.session().Notices());
  // The same address means that the session stored the list before the event was raised and that
  // the event refers to the stored one, not to a temporary copy.
  EXPECT_EQ(carried, world.session().Notices().get());
  EXPECT_EQ(*world.session().Notices(), (Strings{"a"}));
}

}  // namespace
