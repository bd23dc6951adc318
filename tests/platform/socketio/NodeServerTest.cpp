// Against a real socket.io 4.8 server: what the game relies on, end to end.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/socketio/Manager.h"
#include "platform/socketio/support/NodeServer.h"
#include "platform/socketio/support/Recorder.h"

namespace {

using namespace siotest;
using sio::Binary;
using sio::Bytes;
using sio::Manager;
using sio::ManagerOptions;
using sio::Value;

const std::vector<std::string> AllEvents = {"connect", "disconnect", "error", "reconnect_attempt", "reconnect_failed",
                                            "notify"};

// Short delays keep the reconnection tests quick, while the longer timeout leaves a real server
// time to answer.
ManagerOptions FastOptions() {
  ManagerOptions options;
  options.reconnectionDelay = 20ms;
  options.reconnectionDelayMax = 50ms;
  options.timeout = 3000ms;
  return options;
}

// The server sits in an optional so that it starts only after SetUp has found it can run;
// otherwise the test is skipped. Managers are locals of the tests and so are destroyed before the
// recorder and the server, which their callbacks and connections use.
class NodeServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto why = NodeServer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    server.emplace();
  }

  std::unique_ptr<Manager> Connect(ManagerOptions options = FastOptions()) {
    auto manager = std::make_unique<Manager>(server->Address(), options);
    // Listening comes before Open so that an early connect can't be missed.
    recorder.Listen(manager->Socket(), AllEvents);
    manager->Open();
    // ASSERT macros return nothing and so can't be used in a function with a result. After a
    // failure here the test goes on with an unconnected manager.
    EXPECT_TRUE(recorder.WaitFor("connect"));
    return manager;
  }

  std::optional<NodeServer> server;
  Recorder recorder;
};

TEST_F(NodeServerTest, SocketIdIsTheServersOwn) {
  auto manager = Connect();
  EXPECT_EQ(manager->State(), sio::ManagerState::Open);
  EXPECT_TRUE(manager->Socket().Connected());
  manager->Socket().Emit("whoami", {}, recorder.Ack("whoami"));
  ASSERT_TRUE(recorder.WaitFor("whoami"));
  const auto ack = recorder.Of("whoami").front();
  ASSERT_FALSE(ack.Arguments().empty());
  // The first ack argument is the id the server knows for this socket, which must match the one
  // the client reports.
  EXPECT_EQ(ack.Arguments()[0], manager->Socket().Id());
  EXPECT_FALSE(manager->Socket().Id().empty());
}

TEST_F(NodeServerTest, BinaryArgumentsTravelBothWaysIncludingEmptyOnes) {
  auto manager = Connect();
  const Bytes payload = {0, 1, 2, 255, 128};
  // Five arguments hold three byte arrays. They become attachments in the order they are met: the
  // payload, the empty one, then the one nested in an object.
  manager->Socket().Emit("echo", {"LoginReq", Binary(payload), Binary({}), Value{{"nested", Binary({7})}}, 42},
                         recorder.Ack("echo"));
  ASSERT_TRUE(recorder.WaitFor("echo"));
  const auto ack = recorder.Of("echo").front();
  // The reply contains bytes, so it comes back as a binary ack even though it was requested like a
  // plain one.
  EXPECT_EQ(ack.Type(), sio::PacketType::BinaryAck);
  ASSERT_EQ(ack.Arguments().size(), 5u);
  EXPECT_EQ(ack.Arguments()[0], "LoginReq");
  EXPECT_EQ(sio::AsBytes(ack.Arguments()[1]), payload);
  EXPECT_TRUE(sio::AsBytes(ack.Arguments()[2]).empty());
  EXPECT_EQ(sio::AsBytes(ack.Arguments()[3]["nested"]), Bytes{7});
  EXPECT_EQ(ack.Arguments()[4], 42);
  ASSERT_EQ(ack.Attachments().size(), 3u);
  EXPECT_EQ(ack.Attachments()[0], payload);
  EXPECT_TRUE(ack.Attachments()[1].empty());
}

TEST_F(NodeServerTest, PlainAckAndPushArrive) {
  auto manager = Connect();
  // The JSON text is sent as a string and must come back as that same string, not parsed into an
  // object.
  manager->Socket().Emit("echo", {500, R"({"context":"c","stack":"s"})"}, recorder.Ack("plain"));
  // The server is asked to emit the event named by the first argument, with the remaining
  // arguments as its contents.
  manager->Socket().Emit("push", {"notify", "MatchingSuccessNotify", Binary({9, 9})});
  ASSERT_TRUE(recorder.WaitFor("plain"));
  ASSERT_TRUE(recorder.WaitFor("notify"));
  const auto ack = recorder.Of("plain").front();
  EXPECT_EQ(ack.Type(), sio::PacketType::Ack);
  EXPECT_EQ(ack.Arguments(), (std::vector<Value>{500, R"({"context":"c","stack":"s"})"}));
  const auto push = recorder.Of("notify").front();
  EXPECT_EQ(push.Type(), sio::PacketType::BinaryEvent);
  EXPECT_EQ(push.Arguments()[0], "MatchingSuccessNotify");
  EXPECT_EQ(push.Attachments(), std::vector<Bytes>{Bytes({9, 9})});
}

TEST_F(NodeServerTest, ALostTransportReconnectsAndDropsPendingAcks) {
  auto manager = Connect();
  const std::string firstId = manager->Socket().Id();
  // This ack is still pending when the next event makes the server drop the transport. It belongs
  // to the lost connection and must not be called after the reconnect.
  manager->Socket().Emit("hold", {}, recorder.Ack("held"));
  manager->Socket().Emit("drop");
  ASSERT_TRUE(recorder.WaitFor("disconnect"));
  EXPECT_EQ(recorder.Of("disconnect")[0].Arguments()[0], "transport close");
  ASSERT_TRUE(recorder.WaitFor("connect", 2));
  EXPECT_NE(manager->Socket().Id(), firstId);
  EXPECT_EQ(recorder.Count("held"), 0u);
  EXPECT_EQ(recorder.Count("reconnect_attempt"), 1u);
}

TEST_F(NodeServerTest, ADisconnectByTheServerDoesNotReconnect) {
  auto manager = Connect();
  manager->Socket().Emit("kick");
  ASSERT_TRUE(recorder.WaitFor("disconnect"));
  EXPECT_EQ(recorder.Of("disconnect")[0].Arguments()[0], "io server disconnect");
  EXPECT_TRUE(manager->IsClosed());
  // Four times the longest reconnection delay of 50 ms, so an attempt would have shown up by now.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(recorder.Count("reconnect_attempt"), 0u);
  EXPECT_EQ(recorder.Count("connect"), 1u);
  EXPECT_TRUE(manager->Socket().Id().empty());
}

TEST_F(NodeServerTest, TheServersPingsAreAnswered) {
  // Replaces the server started in SetUp, and must come before Connect, which takes the address
  // from whichever server is current.
  server.emplace(std::vector<std::string>{"--ping-interval", "50", "--ping-timeout", "100"});
  auto manager = Connect();
  std::this_thread::sleep_for(700ms);  // a dozen ping rounds, each lost if we did not answer
  EXPECT_EQ(recorder.Count("disconnect"), 0u);
  manager->Socket().Emit("whoami", {}, recorder.Ack("whoami"));
  ASSERT_TRUE(recorder.WaitFor("whoami"));
  EXPECT_EQ(recorder.Of("whoami")[0].Arguments()[1], 1);  // still the first connection
}

TEST_F(NodeServerTest, ALargeAttachmentArrivesWhole) {
  auto manager = Connect();
  // 6 << 20 is 6,291,456 bytes, enough for the attachment to need many reads from the network.
  constexpr int Size = 6 << 20;
  manager->Socket().Emit("bytes", {Size}, recorder.Ack("bytes"));
  ASSERT_TRUE(recorder.WaitFor("bytes"));
  const auto ack = recorder.Of("bytes").front();
  ASSERT_EQ(ack.Attachments().size(), 1u);
  const Bytes& bytes = ack.Attachments()[0];
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(Size));
  // Each byte should be its index modulo 251; at index 4099 that is 83. Stepping by 4099 samples
  // 1,535 places over the whole length, and the size check above keeps each index in range.
  for (int i = 0; i < Size; i += 4099) ASSERT_EQ(bytes[static_cast<std::size_t>(i)], i % 251);
}

}  // namespace
