/*
 * Checks the client's lobby and friend requests from both ends without a server: what the builders
 * put in a message, and what an answer does once it arrives. The fixture turns each friend event
 * into a line of text in a journal, where shown alerts and errors land too, so a test compares one
 * ordered list of strings. Answers are made by hand as acknowledgements and fed straight to a
 * request. Cases of a table share one fixture, so the journal is cleared before each case is
 * answered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/events/EventBus.h"
#include "net/GameClient.h"
#include "net/RequestPipeline.h"
#include "net/support/Acks.h"
#include "net/support/JournalTest.h"
#include "net/support/RecordingGameUi.h"
#include "net/support/SessionWorld.h"
#include "platform/engine/Lifetime.h"
#include "protocol/MessageCodec.h"

namespace {

using net_test::OkAck;
using net_test::ErrorAck;
using net_test::Bytes;

using Strings = std::vector<std::string>;

// Every friend event and everything shown, in one journal.
class LobbyRequestsTest : public JournalTest {
 protected:
  LobbyRequestsTest() {
    EventBus& bus = EventBus::Instance();
    // The list handlers append one id/name pair per entry in the order received, so a reordering
    // gives a different line. An empty list still notes the bare word, which tells an empty answer
    // from no event at all.
    events.Add(bus.friendListReceived.Subscribe([this](const std::vector<Protocol::Friend>& friends) {
      std::string line = "friends";
      for (const auto& f : friends) line += " " + f.userid() + "/" + f.name();
      Note(line);
    }));
    events.Add(bus.friendInvitationsReceived.Subscribe([this](const std::vector<Protocol::FriendInvitation>& list) {
      std::string line = "invitations";
      for (const auto& i : list) line += " " + i.userid() + "/" + i.name();
      Note(line);
    }));
    events.Add(bus.friendInvitationAccepted.Subscribe([this](const std::string& id) { Note("accepted " + id); }));
    events.Add(bus.friendInvitationRejected.Subscribe([this](const std::string& id) { Note("rejected " + id); }));
    events.Add(bus.friendRemoved.Subscribe([this](const std::string& id) { Note("removed " + id); }));
  }

  // Owner of the callbacks: its token goes with OnSuccess and OnError. As a fixture member it
  // outlives the test body, so a callback that stays silent was not silenced by its owner going
  // away.
  eng::LifetimeSource popup;
};

TEST_F(LobbyRequestsTest, BuildersSendTheirMessageAndKindAndAreReturnedWhenDropped) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<IGameRequest>()> build;
    EventType type;
    bool nonBlock;
    // Exact protobuf payload; a field at its default, such as a coordinate of 0.0f, takes no bytes
    // at all.
    std::string bytes;
  };
  GameClient& client = GameClient::Instance();
  // A payload is a tag byte per field followed by the value. 0x0d is field 1 in four fixed bytes,
  // so 1.5f (0x3fc00000) follows as 00 00 c0 3f; 0x0a is field 1 with a length, so "hi" becomes 0a
  // 02 h i. Payloads holding zero bytes pass their length (10 and 5), as a plain literal would end
  // at the first zero. "Bo" is a literal of its own because B is a hex digit and would be read as
  // part of the \x02 escape.
  const Case cases[] = {
      {"enter", [&] { return client.EnterLobby(); }, EventType::EnterLobbyReq, true, ""},
      {"move", [&] { return client.MoveAvatar(1.5f, -2.0f); }, EventType::MoveAvatarReq, true,
       std::string("\x0d\x00\x00\xc0\x3f\x15\x00\x00\x00\xc0", 10)},
      {"move to the origin is empty", [&] { return client.MoveAvatar(0.0f, 0.0f); }, EventType::MoveAvatarReq, true, ""},
      {"chat", [&] { return client.SendChat("hi"); }, EventType::ChatReq, true, "\x0a\x02hi"},
      {"emote", [&] { return client.SendEmote(3); }, EventType::SendEmoteReq, true, std::string("\x0d\x03\x00\x00\x00", 5)},
      {"friends", [&] { return client.GetFriendList(); }, EventType::GetFriendListReq, false, ""},
      {"invitations", [&] { return client.GetFriendInvitationList(); }, EventType::GetFriendInvitationListReq, false, ""},
      {"invite", [&] { return client.SendFriendInvitationReq("Bo"); }, EventType::SendFriendInvitationReq, false,
       "\x0a\x02" "Bo"},
      {"invite nobody is empty", [&] { return client.SendFriendInvitationReq(""); }, EventType::SendFriendInvitationReq,
       false, ""},
      {"accept", [&] { return client.AcceptFriendInvitation("u-2"); }, EventType::AcceptFriendInvitationReq, false,
       "\x0a\x03u-2"},
      {"reject", [&] { return client.RejectFriendInvitation("u-2"); }, EventType::RejectFriendInvitationReq, false,
       "\x0a\x03u-2"},
      {"remove", [&] { return client.RemoveFriend("u-3"); }, EventType::RemoveFriendReq, false, "\x0a\x03u-3"},
  };
  int queued = 0;
  int callbacks = 0;
  events.Add(EventBus::Instance().requestQueued.Subscribe([&](EventType) { ++queued; }));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto request = c.build();
    // Fatal, because the checks below dereference the request.
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Type(), c.type);
    EXPECT_EQ(request->IsNonBlock(), c.nonBlock);
    EXPECT_EQ(request->data, Bytes(c.bytes));
  }
  // A builder's result can be chained without a null check even while disconnected. Three frames
  // are stepped so that a callback put off to a later frame would be counted too.
  client.GetFriendList()->OnSuccess(popup.Token(), [&](const Protocol::GetFriendListRes&) { return ++callbacks > 0; });
  for (int frame = 0; frame < 3; ++frame) world.harness.Step();
  EXPECT_EQ(queued, 0) << "no connection: every request is dropped";
  EXPECT_EQ(callbacks, 0);
}

// The friend answers become events with the lists and ids the server sent, not the ones asked for.
TEST_F(LobbyRequestsTest, FriendAnswersBecomeEventsOfWhatTheServerConfirms) {
  struct Case {
    const char* name;
    std::function<void()> answer;
    Strings expected;
  };
  // Copies the shared request and the response into the returned closure, which runs in the loop
  // at the end, after these arguments are gone.
  auto answer = [this](auto request, const auto& response) {
    return [this, request, response] { Answer(*request, OkAck(response)); };
  };
  Protocol::GetFriendListRes friends;
  for (auto [id, name] : {std::pair{"u-2", "Bo"}, {"u-3", "Cy"}}) {
    auto& f = *friends.add_friends();
    f.set_userid(id);
    f.set_name(name);
  }
  Protocol::GetFriendInvitationListRes invitations;
  invitations.add_invitations()->set_userid("u-4");
  invitations.mutable_invitations(0)->set_name("Di");
  Protocol::AcceptFriendInvitationRes accepted;
  accepted.set_senderid("u-4");
  Protocol::RejectFriendInvitationRes rejected;
  rejected.set_senderid("u-5");
  Protocol::RemoveFriendRes removed;
  // Differs from the u-3 put in the request, so the expected line can come from the response
  // alone.
  removed.set_friendid("u-9");
  using namespace GameRequest;
  const Case cases[] = {
      {"friends in server order", answer(std::make_shared<GetFriendList>(Protocol::GetFriendListReq()), friends),
       {"friends u-2/Bo u-3/Cy"}},
      {"no friends", answer(std::make_shared<GetFriendList>(Protocol::GetFriendListReq()), Protocol::GetFriendListRes()),
       {"friends"}},
      {"invitations",
       answer(std::make_shared<GetFriendInvitationList>(Protocol::GetFriendInvitationListReq()), invitations),
       {"invitations u-4/Di"}},
      {"invitation sent",
       answer(std::make_shared<SendFriendInvitation>(Protocol::SendFriendInvitationReq()),
              Protocol::SendFriendInvitationRes()),
       {"alert ALERTER_FRIEND_INVITATION_SENT"}},
      {"accepted", answer(std::make_shared<AcceptFriendInvitation>(Protocol::AcceptFriendInvitationReq()), accepted),
       {"accepted u-4"}},
      {"rejected", answer(std::make_shared<RejectFriendInvitation>(Protocol::RejectFriendInvitationReq()), rejected),
       {"rejected u-5"}},
      {"removed: the confirmed id, not the one sent", [&] {
         Protocol::RemoveFriendReq sent;
         sent.set_friendid("u-3");
         Answer(*std::make_shared<RemoveFriend>(sent), OkAck(removed));
       },
       {"removed u-9"}},
      {"a refusal: only the toast", [&] {
         Answer(*std::make_shared<AcceptFriendInvitation>(Protocol::AcceptFriendInvitationReq()), ErrorAck(308));
       },
       {"alert ERROR_InvitationNotFound [ctx]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    c.answer();
    // The whole journal is compared, so a refusal that also raised its friend event would fail.
    EXPECT_EQ(journal, c.expected);
  }
}

// The chat popup takes a too-fast refusal itself; the lobby's own line leaves it to the toast.
TEST_F(LobbyRequestsTest, ATooFastChatLineIsToldOnceByWhoeverTakesIt) {
  struct Case {
    const char* name;
    bool popupCallback;
    int code;
    Strings expected;
  };
  const Case cases[] = {
      {"from the chat popup", true, 115, {"alert ALERTER_TOO_FAST_CHAT_REQUEST"}},
      {"from the lobby", false, 115, {"alert ERROR_TooFastRequest [ctx]"}},
      {"another refusal from the popup", true, 500, {"error InternalError [ctx] [s]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    auto request = std::make_shared<GameRequest::Chat>(Protocol::ChatReq());
    if (c.popupCallback) {
      // Returning true takes the error and keeps the standard toast away; false passes it on. With
      // code 115 the popup's own alert is the only line, while with 500 the handler declines and
      // the standard error report appears.
      request->OnError(popup.Token(), [this](Protocol::ResponseCode code, const Core::ErrorInfo&) {
        if (code != Protocol::TooFastRequest) return false;
        GameUi::Current().Alert("ALERTER_TOO_FAST_CHAT_REQUEST");
        return true;
      });
    }
    Answer(*request, ErrorAck(c.code));
    EXPECT_EQ(journal, c.expected);
  }
}

}  // namespace
