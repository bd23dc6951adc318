// Against a scripted server in this process: the protocol frame by frame, including what a broken
// or hostile server might send.
#include <gtest/gtest.h>

#include <memory>

#include "platform/socketio/support/FakeServerTest.h"

namespace {

using namespace siotest;
using sio::Binary;
using sio::Bytes;
using sio::ManagerState;
using sio::Value;

// Builds the JSON object that holds an attachment's place in a packet. num is the zero-based
// position among the binary frames that follow, so Placeholder(1) stands for the second of them.
std::string Placeholder(int num) { return R"({"_placeholder":true,"num":)" + std::to_string(num) + "}"; }

using ProtocolTest = FakeServerTest;

TEST_F(ProtocolTest, TheSocketIdIsTheNamespacesAndPingsAreAnswered) {
  ASSERT_NO_FATAL_FAILURE(Join());
  // Handshake() sends "engine-sid" in the open packet and "nsp-sid" in the namespace's answer, so
  // this equality shows which of the two Id() reports.
  EXPECT_EQ(manager->Socket().Id(), "nsp-sid");
  EXPECT_EQ(manager->State(), ManagerState::Open);
  // A bare "2" is an Engine.IO ping, and the client owes a "3", the pong.
  connection->SendText("2");
  EXPECT_TRUE(connection->Expect("3"));
}

TEST_F(ProtocolTest, ServerEventsArriveWithTheirArgumentsAndAttachments) {
  ASSERT_NO_FATAL_FAILURE(Join());
  connection->SendText(R"(42["notify","Plain",1,{"a":[true,null]}])");
  // "45" is a message holding a binary event and "2-" announces two attachments. The placeholders
  // are in reverse order on purpose: the argument after "Binary" names frame 1, the empty one, and
  // the last names frame 0, {1, 2, 3}. A client that filled them in by order of appearance would
  // fail below.
  connection->SendText(R"(452-["notify","Binary",)" + Placeholder(1) + "," + Placeholder(0) + "]");
  connection->SendBinary({1, 2, 3});
  connection->SendBinary({});
  ASSERT_TRUE(recorder.WaitFor("notify", 2));
  const auto events = recorder.Of("notify");
  EXPECT_EQ(events[0].Type(), sio::PacketType::Event);
  EXPECT_EQ(events[0].Arguments(), (std::vector<Value>{"Plain", 1, Value::parse(R"({"a":[true,null]})")}));
  EXPECT_EQ(events[1].Type(), sio::PacketType::BinaryEvent);
  ASSERT_EQ(events[1].Arguments().size(), 3u);
  EXPECT_TRUE(sio::AsBytes(events[1].Arguments()[1]).empty());
  EXPECT_EQ(sio::AsBytes(events[1].Arguments()[2]), (Bytes{1, 2, 3}));
  // Attachments() keeps the order of arrival, whatever order the placeholders have.
  EXPECT_EQ(events[1].Attachments(), (std::vector<Bytes>{{1, 2, 3}, {}}));
}

TEST_F(ProtocolTest, EmitsCarryAckIdsAndAttachmentsAndAcksFindTheirCallbacks) {
  ASSERT_NO_FATAL_FAILURE(Join());
  // An empty Binary still counts as an attachment: the text frame announces one and an empty
  // binary frame has to follow it.
  manager->Socket().Emit("request", {"LoginReq", Binary({})}, recorder.Ack("first"));
  manager->Socket().Emit("request", {"PingReq", Binary({5, 6})}, recorder.Ack("second"));
  // Without a callback no ack id is sent, so the frame starts "42[" and not "422[".
  manager->Socket().Emit("fire", {"and forget"});

  // Uses Read() and not Expect(), which would skip strays: the text frame and its attachment must
  // be the very next two frames. A failed ASSERT leaves just this lambda, and the test goes on
  // after it.
  auto expectFrames = [&](const std::string& text, const std::string& bytes) {
    auto frame = connection->Read();
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->binary);
    EXPECT_EQ(frame->data, text);
    frame = connection->Read();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->binary);
    EXPECT_EQ(frame->data, bytes);
  };
  // "451-0" reads as message (4), binary event (5), one attachment (1-) and ack id 0. The second
  // emit gets id 1.
  expectFrames(R"(451-0["request","LoginReq",)" + Placeholder(0) + "]", "");
  expectFrames(R"(451-1["request","PingReq",)" + Placeholder(0) + "]", "\x05\x06");
  EXPECT_TRUE(connection->Expect(R"(42["fire","and forget"])"));

  // The answers come in the opposite order to the requests, id 1 before id 0, so callbacks have to
  // be found by id and not by position. "46" is a binary ack and "43" a plain one.
  connection->SendText(R"(461-1[1,)" + Placeholder(0) + "]");
  connection->SendBinary({42});
  connection->SendText(R"(430[102,"{\"context\":\"c\"}"])");
  connection->SendText(R"(430[1])");  // answered twice: the second is ignored
  ASSERT_TRUE(recorder.WaitFor("first"));
  ASSERT_TRUE(recorder.WaitFor("second"));
  const auto first = recorder.Of("first");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].Type(), sio::PacketType::Ack);
  // The second argument is a JSON string that happens to contain JSON. It must arrive as text,
  // unescaped once and not parsed further.
  EXPECT_EQ(first[0].Arguments(), (std::vector<Value>{102, R"({"context":"c"})"}));
  const auto second = recorder.Of("second").front();
  EXPECT_EQ(second.Type(), sio::PacketType::BinaryAck);
  EXPECT_EQ(second.Arguments()[0], 1);
  EXPECT_EQ(second.Attachments(), std::vector<Bytes>{Bytes{42}});
}

TEST_F(ProtocolTest, EmitsWhileNotConnectedAreDroppedNotReplayed) {
  Open();
  // The client has begun to open, but the server has not accepted it yet.
  manager->Socket().Emit("before opening", {1}, recorder.Ack("early"));
  ASSERT_NO_FATAL_FAILURE(Accept());
  // Here the WebSocket is up but the namespace is not joined, which still counts as not connected.
  manager->Socket().Emit("joining", {2});
  connection->Handshake();
  ASSERT_TRUE(recorder.WaitFor("connect"));
  manager->Socket().Emit("late", {3});
  // Read() returns the next frame whatever it is, so an earlier emit replayed on connecting would
  // show up here in place of "late".
  auto frame = connection->Read();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->data, R"(42["late",3])");
}

// Each case: frames the server sends to a joined client. Every one must end in an "error" that says
// what was wrong and a "parse error" disconnect, never a crash, a hang or a handler call.
struct Malformed {
  // Becomes the last part of the test's name through the lambda at the end of the suite, so it
  // must be unique and made of letters, digits or underscores.
  const char* name;
  // Sent in this order. For a binary frame the characters of data are the raw bytes.
  std::vector<Frame> frames;
  // A part of the expected error text, not the whole of it.
  const char* says;
};

// Joins the fake server fixture to the table of cases, so each case gets its own server, manager
// and recorder.
class MalformedTest : public ProtocolTest, public ::testing::WithParamInterface<Malformed> {};

TEST_P(MalformedTest, EndsTheConnectionWithAClearError) {
  // Without reconnection the manager ends up closed after the error, which is checked below, and
  // no second connection adds events to the counts.
  ASSERT_NO_FATAL_FAILURE(Join(NoReconnection()));
  for (const auto& frame : GetParam().frames) {
    if (frame.binary) {
      connection->SendBinary(Bytes(frame.data.begin(), frame.data.end()));
    } else {
      connection->SendText(frame.data);
    }
  }
  ASSERT_TRUE(recorder.WaitFor("disconnect"));
  EXPECT_EQ(FirstArgument("disconnect"), "parse error");
  // The error is counted without a wait of its own, so it has to be raised before the disconnect.
  ASSERT_EQ(recorder.Count("error"), 1u);
  EXPECT_NE(FirstArgument("error").find(GetParam().says), std::string::npos) << FirstArgument("error");
  EXPECT_EQ(recorder.Count("notify"), 0u);
  EXPECT_TRUE(manager->IsClosed());
  EXPECT_TRUE(connection->WaitClosed());
}

// Deep(2) gives 42["notify",[[]]]. The brackets balance, so the depth alone is wrong with the
// packet.
std::string Deep(int depth) { return R"(42["notify",)" + std::string(depth, '[') + std::string(depth, ']') + "]"; }

// A valid header that announces one attachment and so leaves the client waiting for a binary
// frame.
const Frame PendingBinary{false, R"(451-["notify",{"_placeholder":true,"num":0}])"};

// Several cases differ by one detail. HugeAttachmentCount does not fit an integer, while
// TooManyAttachments (5555) does and is refused for its size. PlaceholderOutOfRange asks for num 1
// when the one attachment is num 0. PlaceholderHuge is the largest unsigned 64-bit number, which
// would turn into -1 in a signed conversion. The placeholder cases also send the attachment they
// announce, because the packet is complete only then.
INSTANTIATE_TEST_SUITE_P(
    Frames, MalformedTest,
    ::testing::Values(
        Malformed{"EmptyFrame", {{false, ""}}, "empty text frame"},
        Malformed{"UnknownEngineType", {{false, "9"}}, "unknown packet type '9'"},
        Malformed{"SecondOpen", {{false, R"(0{"sid":"x","pingInterval":1,"pingTimeout":1})"}}, "a second open"},
        Malformed{"UnknownSocketType", {{false, "49[]"}}, "unknown type '9'"},
        Malformed{"EmptyMessage", {{false, "4"}}, "packet: empty"},
        Malformed{"BadJson", {{false, R"(42["notify",)"}}, "malformed JSON"},
        Malformed{"EventNotAnArray", {{false, R"(42{"a":1})"}}, "not [name, ...]"},
        Malformed{"EventWithoutName", {{false, "42[1]"}}, "not [name, ...]"},
        Malformed{"AckWithoutId", {{false, "43[1]"}}, "no ack id"},
        Malformed{"ReservedEventName", {{false, R"(42["connect"])"}}, "reserved event \"connect\""},
        Malformed{"NoAttachmentCount", {{false, R"(45-["notify"])"}}, "without an attachment count"},
        Malformed{"HugeAttachmentCount", {{false, R"(4599999999999999999999-["notify"])"}}, "out of range"},
        Malformed{"TooManyAttachments", {{false, R"(455555-["notify"])"}}, "too many attachments"},
        Malformed{"BinaryWithoutPacket", {{true, "xyz"}}, "no binary packet under way"},
        Malformed{"TextWhileAttachmentsDue", {PendingBinary, {false, R"(42["notify"])"}}, "1 attachment(s) were due"},
        Malformed{"PlaceholderOutOfRange",
                  {{false, R"(451-["notify",{"_placeholder":true,"num":1}])"}, {true, "a"}},
                  "placeholder names no attachment"},
        Malformed{"PlaceholderNegative",
                  {{false, R"(451-["notify",{"_placeholder":true,"num":-1}])"}, {true, "a"}},
                  "placeholder names no attachment"},
        Malformed{"PlaceholderHuge",
                  {{false, R"(451-["notify",{"_placeholder":true,"num":18446744073709551615}])"}, {true, "a"}},
                  "placeholder names no attachment"},
        Malformed{"NestedTooDeep", {{false, Deep(100000)}}, "nested too deeply"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProtocolTest, AMessageOverTheReadLimitEndsTheConnectionCleanly) {
  auto options = NoReconnection();
  options.maxMessageSize = 1024;
  ASSERT_NO_FATAL_FAILURE(Join(options));
  // 2015 bytes in one frame, about twice the limit. It ends as a "transport error", whereas a
  // malformed packet ends as a "parse error".
  connection->SendText(R"(42["notify",")" + std::string(2000, 'x') + R"("])");
  ASSERT_TRUE(recorder.WaitFor("disconnect"));
  EXPECT_EQ(FirstArgument("disconnect"), "transport error");
  EXPECT_EQ(recorder.Count("error"), 1u);
  EXPECT_EQ(recorder.Count("notify"), 0u);
}

TEST_F(ProtocolTest, AttachmentsOverTheLimitEndTheConnection) {
  auto options = NoReconnection();
  options.maxMessageSize = 1024;
  ASSERT_NO_FATAL_FAILURE(Join(options));
  connection->SendText(R"(453-["notify",)" + Placeholder(0) + "," + Placeholder(1) + "," + Placeholder(2) + "]");
  // Each attachment of 600 bytes is under the limit of 1024, but two already make 1200: the limit
  // holds for the sum. The client may hang up before the last one is sent, which SendBinary()
  // tolerates.
  for (int i = 0; i < 3; ++i) connection->SendBinary(Bytes(600, 1));
  ASSERT_TRUE(recorder.WaitFor("disconnect"));
  EXPECT_EQ(FirstArgument("disconnect"), "parse error");
  EXPECT_EQ(recorder.Count("notify"), 0u);
}

TEST_F(ProtocolTest, MissingPingsEndTheConnection) {
  Open(NoReconnection());
  ASSERT_NO_FATAL_FAILURE(Accept());
  // With an interval and a timeout of 50 ms the client should give up after roughly 100 ms, as the
  // script sends no ping. Join() would use the long default times, so its steps are written out
  // here.
  connection->Handshake("nsp-sid", 50, 50);
  ASSERT_TRUE(recorder.WaitFor("connect"));
  ASSERT_TRUE(recorder.WaitFor("disconnect", 1, 3s));
  EXPECT_EQ(FirstArgument("disconnect"), "ping timeout");
  EXPECT_TRUE(connection->WaitClosed());
}

TEST_F(ProtocolTest, TheServersDisconnectIsFinal) {
  ASSERT_NO_FATAL_FAILURE(Join());
  // "41" is a message holding a socket.io disconnect for the namespace.
  connection->SendText("41");
  ASSERT_TRUE(recorder.WaitFor("disconnect"));
  EXPECT_EQ(FirstArgument("disconnect"), "io server disconnect");
  EXPECT_TRUE(manager->IsClosed());
  // Reconnection is enabled here with a delay of 10 ms, so a client that wrongly retried would
  // turn up well within these 300 ms.
  EXPECT_FALSE(server.AcceptRaw(300ms));
  EXPECT_EQ(recorder.Count("reconnect_attempt"), 0u);
}

TEST_F(ProtocolTest, ALostTransportReconnectsWithoutOldAcksOrEmits) {
  ASSERT_NO_FATAL_FAILURE(Join());
  // The state is already "reconnecting" when the disconnect handlers run.
  manager->Socket().On("disconnect", [&](const sio::Packet&) {
    recorder.Add(sio::Packet(sio::PacketType::Event, "state", {manager->IsReconnecting()}));
  });
  manager->Socket().Emit("request", {"A"}, recorder.Ack("stale"));
  // Makes sure the request has left with ack id 0 before the connection is cut, so that an ack is
  // really outstanding.
  ASSERT_TRUE(connection->Expect(R"(420["request","A"])"));
  connection->Drop();
  ASSERT_TRUE(recorder.WaitFor("disconnect"));
  EXPECT_EQ(FirstArgument("disconnect"), "transport close");
  // The recorder's own "disconnect" handler was registered first, so "state" may be added a little
  // later and needs its own wait.
  ASSERT_TRUE(recorder.WaitFor("state"));
  EXPECT_EQ(FirstArgument("state"), "true");
  manager->Socket().Emit("while-away");

  ASSERT_NO_FATAL_FAILURE(Accept());
  connection->Handshake("second-sid");
  // The recorder never forgets, so the second "connect" is awaited as a total of two.
  ASSERT_TRUE(recorder.WaitFor("connect", 2));
  EXPECT_EQ(manager->Socket().Id(), "second-sid");
  EXPECT_EQ(recorder.Count("reconnect_attempt"), 1u);
  connection->SendText(R"(430[1])");  // the old id means nothing on the new connection
  manager->Socket().Emit("after");
  auto frame = connection->Read();
  ASSERT_TRUE(frame);
  // The next frame must be "after": neither the unanswered request nor "while-away" may be sent
  // again.
  EXPECT_EQ(frame->data, R"(42["after"])");
  EXPECT_EQ(recorder.Count("stale"), 0u);
}

TEST_F(ProtocolTest, AServerThatNeverAnswersTimesOut) {
  auto options = NoReconnection();
  options.timeout = 200ms;
  Open(options);
  // Takes the TCP connection but never answers the WebSocket handshake. raw stays in scope so that
  // the client meets silence and not a closed socket.
  auto raw = server.AcceptRaw();
  ASSERT_TRUE(raw);
  ASSERT_TRUE(recorder.WaitFor("error"));
  EXPECT_NE(FirstArgument("error").find("timed out"), std::string::npos);
  EXPECT_TRUE(manager->IsClosed());
  EXPECT_EQ(recorder.Count("connect"), 0u);
}

TEST_F(ProtocolTest, ARefusedJoinIsAFailedAttempt) {
  // One reconnection attempt after the first try makes two connections in all, hence the loop of
  // two.
  auto options = QuickOptions(1);
  Open(options);
  for (int attempt = 0; attempt < 2; ++attempt) {
    ASSERT_NO_FATAL_FAILURE(Accept());
    // The handshake is written out because the answer to "40" has to be "44", a refused join,
    // where Handshake() would accept.
    connection->SendText(R"(0{"sid":"e","pingInterval":25000,"pingTimeout":20000})");
    ASSERT_TRUE(connection->Expect("40"));
    connection->SendText(R"(44{"message":"not allowed"})");
    // Errors add up over the attempts: one after the first refusal, two after the second.
    ASSERT_TRUE(recorder.WaitFor("error", attempt + 1));
  }
  ASSERT_TRUE(recorder.WaitFor("reconnect_failed"));
  EXPECT_NE(FirstArgument("error").find("not allowed"), std::string::npos);
  EXPECT_EQ(recorder.Count("connect"), 0u);
  EXPECT_TRUE(manager->IsClosed());
}

TEST_F(ProtocolTest, ABadOpenPacketFailsTheAttempt) {
  Open(NoReconnection());
  ASSERT_NO_FATAL_FAILURE(Accept());
  // The sid and the timeout are fine, so the negative interval alone makes this packet bad.
  connection->SendText(R"(0{"sid":"e","pingInterval":-5,"pingTimeout":20000})");
  ASSERT_TRUE(recorder.WaitFor("error"));
  EXPECT_TRUE(manager->IsClosed());
  EXPECT_TRUE(connection->WaitClosed());
}

}  // namespace
