// Reconnection rules, and closing or destroying at every awkward moment: no crash, no hang, no
// callback after the end. These run under ThreadSanitizer and AddressSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include <boost/asio/ip/tcp.hpp>

#include "platform/core/Log.h"
#include "platform/socketio/support/FakeServerTest.h"

namespace {

using namespace siotest;
using sio::Manager;
using sio::ManagerOptions;
using sio::ManagerState;

// An address where nothing listens: connections are refused at once.
std::string ClosedAddress() {
  // Binding to port 0 lets the system pick a free port. The acceptor closes when the function
  // returns, leaving an address whose port was just free and has no listener.
  boost::asio::io_context io;
  boost::asio::ip::tcp::acceptor acceptor(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
  const auto port = acceptor.local_endpoint().port();
  return "http://127.0.0.1:" + std::to_string(port) + "/socket.io/";
}

using LifecycleTest = FakeServerTest;

TEST(ReconnectionTest, AStoppedServerGetsExactlyTheAllowedAttempts) {
  Recorder recorder;
  Manager manager(ClosedAddress(), QuickOptions(5));
  recorder.Listen(manager.Socket(), AllEvents);
  manager.Open();
  ASSERT_TRUE(recorder.WaitFor("reconnect_failed"));
  EXPECT_EQ(recorder.Count("reconnect_attempt"), 5u);
  EXPECT_EQ(recorder.Count("error"), 6u);  // the first open and five attempts
  const auto attempts = recorder.Of("reconnect_attempt");
  // Each attempt event carries its own number, counted from 1.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(attempts[static_cast<std::size_t>(i)].Arguments()[0], i + 1);
  EXPECT_EQ(recorder.Names().back(), "reconnect_failed");
  EXPECT_TRUE(manager.IsClosed());
  EXPECT_EQ(recorder.Count("connect"), 0u);
  EXPECT_EQ(recorder.Count("disconnect"), 0u);
}

TEST(ReconnectionTest, NoAttemptsAllowedFailsAtOnce) {
  Recorder recorder;
  Manager manager(ClosedAddress(), QuickOptions(0));
  recorder.Listen(manager.Socket(), AllEvents);
  manager.Open();
  ASSERT_TRUE(recorder.WaitFor("reconnect_failed"));
  // With no attempts allowed, the failed first open still reports its error, and the failure
  // follows with no attempt in between.
  EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"error", "reconnect_failed"}));
  EXPECT_TRUE(manager.IsClosed());
}

TEST(ReconnectionTest, WithoutReconnectionAFailedOpenOnlyReportsTheError) {
  Recorder recorder;
  Manager manager(ClosedAddress(), NoReconnection());
  recorder.Listen(manager.Socket(), AllEvents);
  manager.Open();
  ASSERT_TRUE(recorder.WaitFor("error"));
  // Leaves time for an unwanted reconnection event to turn up before the list is compared.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(recorder.Names(), std::vector<std::string>{"error"});
  EXPECT_TRUE(manager.IsClosed());
}

TEST(ReconnectionTest, LoweringTheAttemptsDuringTheWaitEndsTheReconnection) {
  Recorder recorder;
  // The one-second delay keeps the manager waiting before its first attempt, long enough for the
  // limit to be lowered meanwhile.
  Manager manager(ClosedAddress(), QuickOptions(5, 1s));
  recorder.Listen(manager.Socket(), AllEvents);
  manager.Open();
  ASSERT_TRUE(recorder.WaitFor("error"));
  EXPECT_TRUE(manager.IsReconnecting());
  manager.SetReconnectionAttempts(0);
  EXPECT_EQ(manager.ReconnectionAttempts(), 0);
  ASSERT_TRUE(recorder.WaitFor("reconnect_failed"));
  // The lowered limit applies to the wait already under way: it ends in failure and the attempt
  // that was due is not made.
  EXPECT_EQ(recorder.Count("reconnect_attempt"), 0u);
  EXPECT_TRUE(manager.IsClosed());
}

TEST_F(LifecycleTest, APausedClientLosingItsTransportGivesUpAfterTheDisconnect) {
  ASSERT_NO_FATAL_FAILURE(Join());
  // Changing the limit leaves the live connection alone; it matters once the transport drops. The
  // disconnect must then be reported before the reconnection is given up.
  manager->SetReconnectionAttempts(0);
  connection->Drop();
  ASSERT_TRUE(recorder.WaitFor("reconnect_failed"));
  EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"connect", "disconnect", "reconnect_failed"}));
  EXPECT_TRUE(manager->IsClosed());
}

TEST_F(LifecycleTest, DestroyingWhileConnectingReturnsPromptlyWithoutEvents) {
  auto options = QuickOptions();
  options.timeout = 10s;  // destroying must not wait for it
  Open(options);
  auto raw = server.AcceptRaw();  // connected, never answered
  ASSERT_TRUE(raw);
  const auto start = std::chrono::steady_clock::now();
  manager.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_TRUE(recorder.Names().empty());
}

TEST(ReconnectionTest, DestroyingWhileReconnectingStopsTheAttempts) {
  Recorder recorder;
  // The next attempt is ten seconds away, so returning within two shows that destruction cuts the
  // wait short.
  auto manager = std::make_unique<Manager>(ClosedAddress(), QuickOptions(5, 10s));
  recorder.Listen(manager->Socket(), AllEvents);
  manager->Open();
  ASSERT_TRUE(recorder.WaitFor("error"));
  ASSERT_TRUE(manager->IsReconnecting());
  const auto start = std::chrono::steady_clock::now();
  manager.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_EQ(recorder.Count("reconnect_attempt"), 0u);
}

TEST_F(LifecycleTest, ClosingWithAcksInFlightNeverCallsThem) {
  ASSERT_NO_FATAL_FAILURE(Join());
  for (int i = 0; i < 10; ++i) manager->Socket().Emit("request", {i}, recorder.Ack("ack"));
  // Reading all ten requests on the server side makes sure they were really sent, so their acks
  // are pending when Close is called.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(connection->Read());
  manager->Close();
  EXPECT_TRUE(manager->IsClosed());
  EXPECT_TRUE(connection->Expect("41"));  // a goodbye to the server
  // A late answer: 4 marks a message, 3 an ack, then comes id 0 and the arguments [1]. It arrives
  // after Close, so its callback must not run.
  connection->SendText("430[1]");
  EXPECT_TRUE(connection->WaitClosed());
  // Destroying the manager first means no callback can still arrive while the counts are checked.
  manager.reset();
  EXPECT_EQ(recorder.Count("ack"), 0u);
  // A close asked for by the client itself is not reported as a disconnect.
  EXPECT_EQ(recorder.Count("disconnect"), 0u);
}

TEST_F(LifecycleTest, DestroyingWaitsForAHandlerUnderWayAndNoneStartsAfter) {
  ASSERT_NO_FATAL_FAILURE(Join());
  std::atomic<int> started{0};
  std::atomic<int> finished{0};
  // The handler uses the test's local counters by reference, so it is valid only as long as
  // destroying the manager waits for a running call to end.
  manager->Socket().On("slow", [&](const sio::Packet&) {
    ++started;
    std::this_thread::sleep_for(50ms);
    ++finished;
  });
  // Two events are sent while each call takes 50 ms, so the second is still to be handled when the
  // manager is destroyed during the first.
  connection->SendText(R"(42["slow"])");
  connection->SendText(R"(42["slow"])");
  while (started == 0) std::this_thread::yield();
  manager.reset();
  // Equal counts show that the running handler was allowed to finish, and a count of 1 that the
  // second event started none.
  EXPECT_EQ(started.load(), finished.load());
  EXPECT_EQ(started.load(), 1);
}

TEST_F(LifecycleTest, CloseThenOpenConnectsAgain) {
  ASSERT_NO_FATAL_FAILURE(Join(QuickOptions(), "one"));
  manager->Close();
  manager->Open();
  ASSERT_NO_FATAL_FAILURE(Accept());
  connection->Handshake("two");
  // The recorder keeps the first connect, so it has to wait for a total of two.
  ASSERT_TRUE(recorder.WaitFor("connect", 2));
  EXPECT_EQ(manager->Socket().Id(), "two");
  EXPECT_EQ(manager->State(), ManagerState::Open);
}

TEST_F(LifecycleTest, AHandlerMayDestroyItsOwnManager) {
  std::atomic<bool> destroyed{false};
  Open();
  manager->Socket().On("connect", [this, &destroyed](const sio::Packet&) {
    manager.reset();
    destroyed = true;
  });
  ASSERT_NO_FATAL_FAILURE(Accept());
  connection->Handshake();
  // The reset happens inside the handler, off the test's thread. The test therefore waits on the
  // atomic flag, running the server's io meanwhile, and does not look at the manager pointer.
  ASSERT_TRUE(RunUntil(server.Io(), [&] { return destroyed.load(); }, 5s));
  EXPECT_TRUE(connection->WaitClosed());
}

TEST_F(LifecycleTest, AThrowingHandlerIsReportedAndTheOthersStillRun) {
  std::vector<std::string> lines;
  std::mutex linesMutex;
  // Lines may be logged from the manager's own thread, so the list needs a lock while the manager
  // lives.
  eng::Log::SetCapture([&](eng::LogLevel, std::string_view line) {
    std::lock_guard lock(linesMutex);
    lines.emplace_back(line);
  });
  manager = std::make_unique<Manager>(server.Address(), QuickOptions());
  // Registered ahead of the recorder, so the recorder hearing "notify" shows that handlers after
  // the throwing one still run.
  manager->Socket().On("notify", [](const sio::Packet&) { throw std::runtime_error("boom"); });
  recorder.Listen(manager->Socket(), AllEvents);
  manager->Open();
  ASSERT_NO_FATAL_FAILURE(Accept());
  connection->Handshake();
  connection->SendText(R"(42["notify"])");
  EXPECT_TRUE(recorder.WaitFor("notify"));
  EXPECT_TRUE(manager->Socket().Connected());
  // The manager goes first, and with it the source of these lines. Only then is the capture
  // removed, since it refers to local variables, and the list read without the lock.
  manager.reset();
  eng::Log::SetCapture({});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("boom"), std::string::npos);
}

TEST_F(LifecycleTest, AHandlerMayEmitAndCloseFromTheIoThread) {
  Open();
  manager->Socket().On("connect", [this](const sio::Packet&) { manager->Socket().Emit("hello"); });
  // Close is called from inside a handler, so it can't wait for that handler to end. The goodbye
  // "41" must still reach the server.
  manager->Socket().On("notify", [this](const sio::Packet&) { manager->Close(); });
  ASSERT_NO_FATAL_FAILURE(Accept());
  connection->Handshake();
  ASSERT_TRUE(connection->Expect(R"(42["hello"])"));
  connection->SendText(R"(42["notify"])");
  EXPECT_TRUE(connection->Expect("41"));
  EXPECT_TRUE(connection->WaitClosed());
  EXPECT_TRUE(manager->IsClosed());
}

TEST_F(LifecycleTest, ManyManagersComeAndGoAtEveryStage) {
  const std::string closed = ClosedAddress();
  for (int round = 0; round < 20; ++round) {
    // Never opened, opened and dropped at once, refused and reconnecting, half joined.
    { Manager idle(server.Address()); }
    {
      Manager hasty(server.Address(), QuickOptions());
      hasty.Open();
      hasty.Close();
      hasty.Open();
    }
    {
      Manager refused(closed, QuickOptions(5, 1ms));
      recorder.Listen(refused.Socket(), AllEvents);
      refused.Open();
      // Sleeping 0 to 3 ms against a 1 ms reconnection delay makes the destruction land at
      // different points of the attempts from round to round.
      std::this_thread::sleep_for(std::chrono::milliseconds(round % 4));
    }
    {
      Manager joining(server.Address(), QuickOptions());
      joining.Open();
      // The connection accepted here may be one left by the hasty manager, or none within a
      // second, so the round goes on either way.
      auto half = server.Accept(1s);
      // Only the transport's opening message is sent, with no reply to the namespace connect, so
      // the manager is destroyed halfway through joining.
      if (half) half->SendText(R"(0{"sid":"e","pingInterval":25000,"pingTimeout":20000})");
    }
    // Connections left by the hasty ones: let them go.
    while (auto stray = server.Accept(10ms)) {
    }
  }
}

TEST_F(LifecycleTest, HandlersCanBeRemovedWhileEventsPourIn) {
  ASSERT_NO_FATAL_FAILURE(Join());
  std::atomic<int> calls{0};
  std::atomic<bool> stop{false};
  // Adds and removes handlers from a second thread while events are being dispatched, using both
  // the form for one event and the form that names none.
  std::thread toggler([&] {
    while (!stop) {
      manager->Socket().On("notify", [&calls](const sio::Packet&) { ++calls; });
      manager->Socket().Off("notify");
      manager->Socket().On("notify", [&calls](const sio::Packet&) { ++calls; });
      manager->Socket().Off();
    }
  });
  for (int i = 0; i < 2000; ++i) connection->SendText(R"(42["notify",)" + std::to_string(i) + "]");
  stop = true;
  // The toggler must have ended before "done" is added, or its Off() without a name could remove
  // that handler too.
  toggler.join();
  // Still a working socket: a handler added now hears the next event.
  manager->Socket().On("done", [&](const sio::Packet& packet) { recorder.Add(packet); });
  connection->SendText(R"(42["done"])");
  EXPECT_TRUE(recorder.WaitFor("done"));
}

}  // namespace
