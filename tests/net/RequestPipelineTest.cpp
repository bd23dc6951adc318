/*
 * Drives a request pipeline through a faked connection and checks the exact order of sends, class
 * steps, caller callbacks and popups. A test pushes a request and calls Step to get a blocking one
 * sent; the fake channel keeps the emission, and the test plays the server by answering it by
 * index. Requests, event listeners and the channel write into one shared list of strings, so a
 * single comparison proves the order across them. What the player would see goes to a separate
 * list in the recording UI.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "net/RequestPipeline.h"
#include "net/support/JournalRequest.h"
#include "net/support/RecordingGameUi.h"
#include "platform/engine/Lifetime.h"
#include "platform/engine/testing/EngineHarness.h"
#include "protocol/MessageCodec.h"

namespace {

using Strings = std::vector<std::string>;

// The connection, faked: it is open and logged in unless told otherwise, and keeps every emission
// for the test to answer.
class FakeChannel final : public RequestChannel {
 public:
  // One emission as the pipeline handed it over. Keeping `onAck` is what lets a test answer late,
  // out of order or after a drop; it also keeps alive whatever the handler captured.
  struct Sent {
    EventType type;
    std::optional<sio::Bytes> data;
    AckHandler onAck;
  };

  bool IsOpen() const override { return open; }
  ConnectionStates ReadConnectionState() override { return state; }
  void Send(EventType type, const std::optional<sio::Bytes>& data, AckHandler onAck) override {
    journal.push_back("sent " + std::string(EventTypeExtensions::Name(type)));
    sent.push_back({type, data, std::move(onAck)});
  }

  // Answers the emission at `index` with this packet.
  void Answer(std::size_t index, const sio::Packet& ack) { sent.at(index).onAck(PacketReader(ack)); }

  explicit FakeChannel(Strings& journal) : journal(journal) {}
  Strings& journal;
  bool open = true;
  ConnectionStates state = ConnectionStates::Logined;
  std::vector<Sent> sent;
};

// A successful answer: result code 1, then the serialised response as a binary argument. The
// default gold is what the expected journals show as `gold=7`.
sio::Packet OkAck(int gold = 7) {
  Protocol::OpenLootBoxRes response;
  response.set_gold(gold);
  const std::string text = MessageCodec::Serialize(response);
  sio::Bytes bytes(text.begin(), text.end());
  return sio::Packet(sio::PacketType::BinaryAck, "", {1, sio::Binary(bytes)}, {bytes});
}

sio::Packet Ack(std::vector<sio::Value> args) { return sio::Packet(sio::PacketType::Ack, "", std::move(args)); }

// An error answer: the code, then a JSON text with context and stack. The context may itself be
// JSON text, as for 501 and 400; dump() escapes it, so it travels as a string nested in a string.
sio::Packet ErrorAck(int code, const std::string& context, const std::string& stack = "s") {
  return Ack({code, nlohmann::json{{"context", context}, {"stack", stack}}.dump()});
}

// Members are built in declaration order and destroyed in reverse, and the tests depend on it: the
// bus is emptied before `events` is created, `journal` exists before the objects that refer to it,
// and the channel before the pipeline that sends through it.
class RequestPipelineTest : public ::testing::Test {
 protected:
  // Options left at their defaults give a blocking OpenLootBoxReq, which the expected journals
  // below rely on.
  std::shared_ptr<JournalRequest> Request(JournalRequest::Options options) {
    return JournalRequest::Make(journal, std::move(options));
  }
  std::shared_ptr<JournalRequest> Request() { return JournalRequest::Make(journal); }
  std::shared_ptr<JournalRequest> Request(EventType type, bool nonBlock = false) {
    JournalRequest::Options options;
    options.type = type;
    options.nonBlock = nonBlock;
    return Request(options);
  }

  // Listeners of earlier tests go before this test's own subscribe.
  struct EmptyBus {
    // Done during member construction because SetUp would be too late: `events` would already have
    // subscribed and would be wiped out too.
    EmptyBus() { EventBus::Instance().Initialize(); }
  } emptyBus;
  eng::EngineHarness harness;  // the confirm buttons disconnect the GameClient
  Strings journal;
  RequestEventJournal events{journal};
  FakeChannel channel{journal};
  RequestPipeline pipeline{channel};
  RecordingGameUi ui;
  eng::LifetimeSource screen;
};

// ---- order ----

TEST_F(RequestPipelineTest, BlockingRequestsGoOneAtATimeInPushOrderWhileNonBlockingOnesPass) {
  // A blocking request only joins the queue on Push. The non-blocking one is sent inside Push,
  // which is why its `sent` precedes its `queued`, and it does not count as pending.
  pipeline.Push(Request(EventType::OpenLootBoxReq));
  pipeline.Push(Request(EventType::SwapCardReq));
  pipeline.Push(Request(EventType::UpgradeCardReq));
  pipeline.Push(Request(EventType::ReportAlive, true));
  EXPECT_EQ(journal, (Strings{"queued OpenLootBoxReq", "queued SwapCardReq", "queued UpgradeCardReq",
                              "sent ReportAlive", "queued ReportAlive"}));
  EXPECT_FALSE(pipeline.IsRequestLocked());
  EXPECT_EQ(pipeline.PendingCount(), 3u);

  journal.clear();
  pipeline.Step();
  pipeline.Step();  // the first is in flight: nothing more goes out
  EXPECT_EQ(journal, (Strings{"sent OpenLootBoxReq"}));
  EXPECT_TRUE(pipeline.IsRequestLocked());
  EXPECT_EQ(pipeline.ProcessingRequest(), EventType::OpenLootBoxReq);

  // Emission indexes in this test: 0 ReportAlive, 1 OpenLootBoxReq, 2 ChatReq, 3 SwapCardReq, 4
  // UpgradeCardReq. ChatReq stays unanswered, and the blocking queue still drains.
  pipeline.Push(Request(EventType::ChatReq, true));  // passes the locked queue
  channel.Answer(0, OkAck());  // ReportAlive
  // Answering a non-blocking request must leave the lock of the blocking one in flight alone.
  EXPECT_TRUE(pipeline.IsRequestLocked());
  channel.Answer(1, OkAck());  // OpenLootBoxReq
  // The answer frees the lock but sends nothing by itself; the next request waits for the next
  // Step.
  EXPECT_FALSE(pipeline.IsRequestLocked());
  pipeline.Step();
  channel.Answer(3, OkAck());
  pipeline.Step();
  channel.Answer(4, OkAck());
  pipeline.Step();
  EXPECT_EQ(journal, (Strings{"sent OpenLootBoxReq", "sent ChatReq", "queued ChatReq",
                              // non-blocking: processed first, then the step
                              "processed ReportAlive", "ReportAlive class success gold=7",
                              // blocking: the step first, then processed
                              "OpenLootBoxReq class success gold=7", "processed OpenLootBoxReq", "sent SwapCardReq",
                              "SwapCardReq class success gold=7", "processed SwapCardReq", "sent UpgradeCardReq",
                              "UpgradeCardReq class success gold=7", "processed UpgradeCardReq"}));
  EXPECT_EQ(pipeline.PendingCount(), 0u);
  EXPECT_EQ(pipeline.ProcessingRequest(), EventType::None);
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(RequestPipelineTest, ARequestPushedFromASuccessStepGoesOutAfterTheCurrentOneIsDone) {
  JournalRequest::Options options;
  // This push happens inside the success step, before the current request counts as processed. The
  // new request is queued at once, but goes out only with the next Step.
  options.duringSuccess = [&] { pipeline.Push(Request(EventType::SwapCardReq)); };
  pipeline.Push(Request(options));
  pipeline.Step();
  channel.Answer(0, OkAck());
  pipeline.Step();
  EXPECT_EQ(journal, (Strings{"queued OpenLootBoxReq", "sent OpenLootBoxReq", "OpenLootBoxReq class success gold=7",
                              "queued SwapCardReq", "processed OpenLootBoxReq", "sent SwapCardReq"}));
}

TEST_F(RequestPipelineTest, TheMessageGoesOutAsSerialisedAtConstruction) {
  pipeline.Push(Request());
  pipeline.Step();
  ASSERT_EQ(channel.sent.size(), 1u);
  const std::string expected = MessageCodec::Serialize(JournalRequest::Message());
  ASSERT_TRUE(channel.sent[0].data.has_value());
  EXPECT_EQ(*channel.sent[0].data, sio::Bytes(expected.begin(), expected.end()));
}

// Pushed at 10,000, sent at 10,400 and read at 11,500: the result is 1500, not the 1100 since the
// send. Before the push it is 0.
TEST_F(RequestPipelineTest, LockTimeRunsFromThePush) {
  harness.Clock().SetUnixMillis(10'000);
  EXPECT_EQ(pipeline.ElapsedTimeFromRequestLocked(), 0);
  pipeline.Push(Request());
  harness.Clock().SetUnixMillis(10'400);
  pipeline.Step();
  harness.Clock().SetUnixMillis(11'500);
  EXPECT_EQ(pipeline.ElapsedTimeFromRequestLocked(), 1500);
}

// ---- dropped requests ----

TEST_F(RequestPipelineTest, RequestsAreDroppedSilentlyWhenClosedOrNotLoggedIn) {
  struct Case {
    const char* name;
    bool open;
    ConnectionStates state;
    EventType type;
    bool accepted;
  };
  // A closed socket rejects even a login. On an open one, Logining lets LoginReq and
  // CreateAccountReq through, while the other types tried here need Logined.
  const std::vector<Case> cases = {
      {"closed socket, login", false, ConnectionStates::Logining, EventType::LoginReq, false},
      {"closed socket, logged in", false, ConnectionStates::Logined, EventType::OpenLootBoxReq, false},
      {"logining, login", true, ConnectionStates::Logining, EventType::LoginReq, true},
      {"logining, account creation", true, ConnectionStates::Logining, EventType::CreateAccountReq, true},
      {"logining, other", true, ConnectionStates::Logining, EventType::EnterLobbyReq, false},
      {"reconnecting, other", true, ConnectionStates::Reconnecting, EventType::EnterLobbyReq, false},
      {"disconnected, other", true, ConnectionStates::Disconnected, EventType::ReportAlive, false},
      {"logged in, other", true, ConnectionStates::Logined, EventType::EnterLobbyReq, true},
  };
  for (const Case& c : cases) {
    for (bool nonBlock : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (nonBlock ? ", non-blocking" : ", blocking"));
      journal.clear();
      channel.sent.clear();
      // An accepted blocking request is left unanswered and would keep the queue locked for the
      // next case, so Drop clears it.
      pipeline.Drop();
      channel.open = c.open;
      channel.state = c.state;
      pipeline.Push(Request(c.type, nonBlock));
      // Needed for the blocking half, which goes out on a step; an accepted non-blocking request
      // has already gone out in Push.
      pipeline.Step();
      EXPECT_EQ(channel.sent.size(), c.accepted ? 1u : 0u);
      EXPECT_EQ(journal.empty(), !c.accepted);
    }
  }
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(RequestPipelineTest, DropForgetsTheQueueAndTheAnswerOfTheDroppedRequestRunsNothing) {
  auto inFlight = Request(EventType::OpenLootBoxReq);
  bool called = false;
  inFlight->OnSuccess(screen.Token(), [&](const auto&) { return called = true; });
  pipeline.Push(inFlight);
  pipeline.Push(Request(EventType::SwapCardReq));
  pipeline.Step();
  pipeline.Drop();
  EXPECT_FALSE(pipeline.IsRequestLocked());
  EXPECT_EQ(pipeline.PendingCount(), 0u);

  // The dropped request's handler still exists in the channel. Calling it must run neither class
  // steps nor callbacks and journal no `processed`, so a stale answer cannot touch the queue that
  // follows.
  journal.clear();
  channel.Answer(0, OkAck());  // an answer the connection would never deliver
  EXPECT_FALSE(called);
  EXPECT_TRUE(journal.empty());

  pipeline.Push(Request(EventType::LoginReq));
  pipeline.Step();
  EXPECT_EQ(channel.sent.back().type, EventType::LoginReq);  // the queue is free again
}

// ---- answers ----

struct AnswerCase {
  const char* name;
  sio::Packet ack;
  std::optional<bool> callback;  // what the caller's callback answers; none: no callback
  bool successStep = false;      // what the class's success step answers
  Strings journal;               // the steps, in order
  Strings shown;
  bool processingError = false;  // instead of `shown`: the processing-error popup
};

// Formats epoch milliseconds as the popups do, dropping the fraction of a second: 3600000 becomes
// `1970-01-01 01:00:00`. strftime returns the number of characters written, which gives the string
// its length.
std::string LocalText(std::int64_t millis) {
  // The tests run in UTC (see the fixture below), so the local time is readable here.
  const std::time_t seconds = millis / 1000;
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char text[32];
  return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc));
}

class RequestAnswerTest : public RequestPipelineTest {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // Copied, because the pointer from getenv may become invalid once setenv changes the variable.
    // An empty `_tz` means the variable was not set, and TearDown then removes it rather than
    // leaving it blank.
    if (tz) _tz = tz;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
  void TearDown() override {
    // The zone is process-wide, so later tests need it back; tzset follows either branch to make
    // the C library read TZ again.
    if (_tz) {
      ::setenv("TZ", _tz->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

  // One blocking request with the case's callbacks, answered with the case's packet.
  void Run(const AnswerCase& c) {
    journal.clear();
    ui.shown.clear();
    JournalRequest::Options options;
    options.successHandled = c.successStep;
    auto request = Request(options);
    if (c.callback) {
      const bool answer = *c.callback;
      request->OnSuccess(screen.Token(), [this, answer](const Protocol::OpenLootBoxRes& r) {
        journal.push_back("caller success gold=" + std::to_string(r.gold()));
        return answer;
      });
      request->OnError(screen.Token(), [this, answer](Protocol::ResponseCode code, const Core::ErrorInfo& info) {
        journal.push_back("caller error " + std::to_string(code) + " [" + info.context + "]");
        return answer;
      });
    }
    pipeline.Push(request);
    pipeline.Step();
    // Drops the `queued` and `sent` entries, so the journal compared later starts at the answer.
    journal.clear();
    // The channel keeps the emissions of earlier runs, so the newest one is the last.
    channel.Answer(channel.sent.size() - 1, c.ack);
  }

 private:
  std::optional<std::string> _tz;
};

// A readable success runs the class step, then the caller's callback whatever the class answered,
// then `processed`. An error goes the other way round: the caller is asked first, and the class
// step and common popup follow only if it is absent or answers false.
TEST_F(RequestAnswerTest, EveryResultCodePath) {
  const std::string expired = Localization::Current().Get("ERROR_SESSION_EXPIRED");
  const std::string maintenance = R"({"message":"back soon","startTime":3600000,"endTime":7200000})";
  const std::string ban = R"({"reason":"cheating","end":86400000})";
  // Formatted with an empty fault message, then cut after the first newline. What remains is the
  // fixed start of the popup, which can be compared although the fault's wording varies.
  const std::string failed =
      Localization::Current().GetFormat(RequestPipeline::ProcessingErrorKey, "OpenLootBoxReq", "", "");
  const std::string processing = "error " + failed.substr(0, failed.find('\n') + 1);
  // A success without a readable payload runs no success step and ends in the processing error. A
  // first argument that is no number, or no argument at all, is treated as code 4444. For 501 and
  // 400 the context must parse into the data their popup shows; otherwise the processing error
  // replaces that popup, after the class's error step has run.
  const std::vector<AnswerCase> cases = {
      {"ok, nobody handles", OkAck(), false, false,
       {"OpenLootBoxReq class success gold=7", "caller success gold=7", "processed OpenLootBoxReq"}, {}},
      {"ok, class handles: the caller still runs", OkAck(), false, true,
       {"OpenLootBoxReq class success gold=7", "caller success gold=7", "processed OpenLootBoxReq"}, {}},
      {"ok, caller handles", OkAck(), true, false,
       {"OpenLootBoxReq class success gold=7", "caller success gold=7", "processed OpenLootBoxReq"}, {}},
      {"ok without a callback", OkAck(), std::nullopt, false,
       {"OpenLootBoxReq class success gold=7", "processed OpenLootBoxReq"}, {}},
      {"ok without bytes", Ack({1}), false, false, {"processed OpenLootBoxReq"}, {}, true},
      {"ok with corrupt bytes",
       sio::Packet(sio::PacketType::BinaryAck, "", {1, sio::Binary({0xff})}, {sio::Bytes{0xff}}), false, false,
       {"processed OpenLootBoxReq"}, {}, true},
      {"200, nobody handles: the toast", ErrorAck(200, "ctx"), false, false,
       {"caller error 200 [ctx]", "OpenLootBoxReq class error 200", "processed OpenLootBoxReq"},
       {"alert ERROR_CoinNotEnough [ctx]"}},
      {"200, caller handles: nothing more", ErrorAck(200, "ctx"), true, false,
       {"caller error 200 [ctx]", "processed OpenLootBoxReq"}, {}},
      {"200 without a callback", ErrorAck(200, "ctx"), std::nullopt, false,
       {"OpenLootBoxReq class error 200", "processed OpenLootBoxReq"}, {"alert ERROR_CoinNotEnough [ctx]"}},
      {"500: the error popup", ErrorAck(500, "c", "s"), false, false,
       {"caller error 500 [c]", "OpenLootBoxReq class error 500", "processed OpenLootBoxReq"},
       {"error InternalError [c] [s]"}},
      {"501: maintenance", ErrorAck(501, maintenance), false, false,
       {"caller error 501 [" + maintenance + "]", "OpenLootBoxReq class error 501", "processed OpenLootBoxReq"},
       {"confirm back soon\n" + LocalText(3600000) + " ~ " + LocalText(7200000)}},
      {"501, caller handles", ErrorAck(501, maintenance), true, false,
       {"caller error 501 [" + maintenance + "]", "processed OpenLootBoxReq"}, {}},
      {"501 whose context is no JSON", ErrorAck(501, "{oops"), std::nullopt, false,
       {"OpenLootBoxReq class error 501", "processed OpenLootBoxReq"}, {}, true},
      {"400 whose context is no ban", ErrorAck(400, "[1]"), std::nullopt, false,
       {"OpenLootBoxReq class error 400", "processed OpenLootBoxReq"}, {}, true},
      {"400: ban", ErrorAck(400, ban), std::nullopt, false,
       {"OpenLootBoxReq class error 400", "processed OpenLootBoxReq"},
       {"confirm cheating\n~" + LocalText(86400000)}},
      {"102: session expired", Ack({102}), std::nullopt, false,
       {"OpenLootBoxReq class error 102", "processed OpenLootBoxReq"}, {"confirm " + expired}},
      {"unreadable code", Ack({"word"}), std::nullopt, false,
       {"OpenLootBoxReq class error 4444", "processed OpenLootBoxReq"}, {"alert ERROR_PacketError []"}},
      {"no arguments at all", Ack({}), std::nullopt, false,
       {"OpenLootBoxReq class error 4444", "processed OpenLootBoxReq"}, {"alert ERROR_PacketError []"}},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one pipeline, so each must leave it unlocked, or the next request would not
    // go out.
    Run(c);
    EXPECT_EQ(journal, c.journal);
    if (c.processingError) {
      // The fault's own message follows the prefix.
      ASSERT_EQ(ui.shown.size(), 1u);
      EXPECT_TRUE(ui.shown[0].starts_with(processing)) << ui.shown[0];
      EXPECT_GT(ui.shown[0].size(), processing.size() + 1) << ui.shown[0];
    } else {
      EXPECT_EQ(ui.shown, c.shown);
    }
  }
}

TEST_F(RequestAnswerTest, TheEndOfSessionPopupDisconnectsAndReturnsToTheTitle) {
  Run({"102", Ack({102}), std::nullopt, false, {}, {}});
  ASSERT_EQ(ui.confirms.size(), 1u);
  // Forgets the popup itself, so the list holds just what pressing its button causes.
  ui.shown.clear();
  ui.PressConfirm();
  EXPECT_EQ(ui.shown, (Strings{"scene bootstrap"}));
}

TEST_F(RequestAnswerTest, AFailingSuccessStepShowsTheProcessingError) {
  JournalRequest::Options options;
  options.throwInSuccess = true;
  auto request = Request(options);
  bool callerRan = false;
  request->OnSuccess(screen.Token(), [&](const auto&) { return callerRan = true; });
  pipeline.Push(request);
  pipeline.Step();
  // The class step throws, so the caller's callback is skipped and the popup carries the fault's
  // text. The lock must still be released, or one failing step would hold up the requests behind
  // it.
  channel.Answer(0, OkAck());
  EXPECT_FALSE(callerRan);
  EXPECT_EQ(ui.shown, (Strings{"error " + Localization::Current().GetFormat(RequestPipeline::ProcessingErrorKey,
                                                                           "OpenLootBoxReq", "step failed", "")}));
  EXPECT_FALSE(pipeline.IsRequestLocked());
}

TEST_F(RequestAnswerTest, CallbacksOfAnOwnerThatIsGoneDoNotRun) {
  for (const sio::Packet& ack : {OkAck(), ErrorAck(200, "ctx")}) {
    // Cleared in each round, so the check after the loop sees only the error answer of the second
    // round.
    ui.shown.clear();
    eng::LifetimeSource closedScreen;
    auto request = Request();
    bool ran = false;
    request->OnSuccess(closedScreen.Token(), [&](const auto&) { return ran = true; })
        .OnError(closedScreen.Token(), [&](auto, const auto&) { return ran = true; });
    pipeline.Push(request);
    pipeline.Step();
    closedScreen.End();
    channel.Answer(channel.sent.size() - 1, ack);
    EXPECT_FALSE(ran);
  }
  // The error went on to the common handling, as with no callback at all.
  EXPECT_EQ(ui.shown, (Strings{"alert ERROR_CoinNotEnough [ctx]"}));
}

TEST_F(RequestAnswerTest, ALaterCallbackReplacesAnEarlierOne) {
  auto request = Request();
  Strings called;
  request->OnSuccess(screen.Token(), [&](const auto&) {
    called.push_back("first");
    return true;
  });
  request->OnSuccess(screen.Token(), [&](const auto&) {
    called.push_back("second");
    return true;
  });
  pipeline.Push(request);
  pipeline.Step();
  channel.Answer(0, OkAck());
  EXPECT_EQ(called, (Strings{"second"}));
}

TEST_F(RequestAnswerTest, ANonBlockingRequestLivesInItsAnswerOnly) {
  // Observes the request without owning it. While the answer is awaited, the handler stored in the
  // channel is what keeps the request alive; clearing `sent` releases it. Had the pipeline kept a
  // reference, the request would survive.
  std::weak_ptr<JournalRequest> watched;
  {
    auto request = Request(EventType::ReportAlive, true);
    watched = request;
    pipeline.Push(request);
  }
  EXPECT_FALSE(watched.expired());
  channel.Answer(0, OkAck());
  channel.sent.clear();
  EXPECT_TRUE(watched.expired());
}

}  // namespace
