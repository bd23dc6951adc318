/*
 * Checks the client's request and push traffic against the test server, from the raw
 * acknowledgement up to the decoded message. A test scripts the server's reply with a scenario,
 * sends through Request, which pumps until the acknowledgement is in, and then reads the result
 * from the PacketReader or from the server's own list of requests. Throughout, an attachment of
 * zero bytes and no attachment at all are told apart: the first is a valid message with default
 * fields, the second a null.
 */
#include <optional>
#include <string>
#include <vector>

#include "e2e/support/ClientTest.h"
#include "protocol/MessageCodec.h"

namespace e2e {
namespace {

// Copies the serialised text byte by byte into the type that SendRequest takes; zero bytes in the
// middle are kept, since the range goes by length.
sio::Bytes Serialized(const google::protobuf::Message& message) {
  const std::string text = MessageCodec::Serialize(message);
  return {text.begin(), text.end()};
}

class RequestTest : public ClientTest {
 protected:
  // Sends one request and waits for its acknowledgement.
  std::optional<PacketReader> Request(EventType type, const std::optional<sio::Bytes>& data) {
    // Stays empty when the request could not be sent or no acknowledgement came, so callers assert
    // on it before reading. The wait uses EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    std::optional<PacketReader> answer;
    if (!Client().SendRequest(type, data, [&](const PacketReader& reader) { answer = reader; })) return answer;
    EXPECT_TRUE(PumpUntil([&] { return answer.has_value(); })) << "no acknowledgement";
    return answer;
  }
};

// What the client reads from every shape of acknowledgement the server may send.
TEST_F(RequestTest, AcknowledgementsReadAsCodeErrorInformationAndBytes) {
  struct Case {
    const char* name;
    nlohmann::json reply;
    Protocol::ResponseCode code;
    Core::ErrorInfo info;
    // 0 and none are different expectations: 0 wants a buffer that is empty, none wants GetData to
    // return null.
    std::optional<std::size_t> dataSize;  // none: no bytes
  };
  // Replies with "args" set the raw arguments of the acknowledgement. In the last case the hex
  // text 0102 stands for two bytes in the second place: they are read as data of size 2, and the
  // error information stays empty. Unreadable information likewise leaves it empty without
  // changing the code, while a missing or non-numeric code reads as PacketError.
  const std::vector<Case> cases = {
      {"code 500 with context and stack", {{"code", 500}, {"error", {{"context", "c"}, {"stack", "s"}}}},
       Protocol::InternalError, {"c", "s"}, std::nullopt},
      {"code 1 with bytes", {{"code", 1}, {"body", {{"name", "Ann"}, {"avatar", 3}}}}, Protocol::Ok, {}, 10},
      {"code 1 with a zero-length response", {{"code", 1}}, Protocol::Ok, {}, 0},
      {"a code alone", {{"code", 102}}, Protocol::SessionExpired, {}, std::nullopt},
      {"information that is no JSON", {{"code", 500}, {"text", "not json"}}, Protocol::InternalError, {}, std::nullopt},
      {"a word instead of a code", {{"args", {"oops"}}}, Protocol::PacketError, {}, std::nullopt},
      {"no arguments", {{"args", nlohmann::json::array()}}, Protocol::PacketError, {}, std::nullopt},
      {"bytes where the information is due", {{"args", {500, {{"$hex", "0102"}}}}}, Protocol::InternalError, {}, 2},
  };
  ConnectAndWait();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the request goes out, as the server answers by the rules it has then; all cases
    // share one connection.
    server->SetScenario({{"rules", {{{"request", "GetUserInfo"}, {"reply", c.reply}}}}});
    const auto reader = Request(EventType::GetUserInfo, sio::Bytes{});
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->Code(), c.code);
    EXPECT_EQ(reader->ErrorInfo(), c.info);
    const sio::Bytes* data = reader->GetData();
    // Both sides have to agree, so that below a non-null pointer also means there is a size to
    // compare with.
    ASSERT_EQ(data != nullptr, c.dataSize.has_value());
    if (data) {
      EXPECT_EQ(data->size(), *c.dataSize);
    }
  }
}

TEST_F(RequestTest, MessagesTravelAsAttachmentsBothWays) {
  ConnectAndWait();
  server->SetScenario({{"rules", {{{"request", "GetUserInfo"}, {"reply", {{"body", {{"name", "Ann"}, {"rank", 12}}}}}}}}});
  Protocol::GetUserInfoReq request;
  request.set_userid("u1");
  auto reader = Request(EventType::GetUserInfo, Serialized(request));
  ASSERT_TRUE(reader);
  const auto response = reader->GetResponseData<Protocol::GetUserInfoRes>();
  EXPECT_EQ(response.name(), "Ann");
  EXPECT_EQ(response.rank(), 12);

  // An all-default request is zero bytes; the server reads it as the default message.
  reader = Request(EventType::EnterLobbyReq, sio::Bytes{});
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->Code(), Protocol::Ok);
  // A size of zero means that every field of the answer has its default value.
  EXPECT_EQ(reader->GetResponseData<Protocol::EnterLobbyRes>().ByteSizeLong(), 0U);

  // No bytes at all (a message that could not be serialised) still goes out, with a null.
  reader = Request(EventType::ChatReq, std::nullopt);
  ASSERT_TRUE(reader);

  // Each request was acknowledged before the next was sent, so the entries stand in the order of
  // sending.
  const auto requests = server->Entries("request");
  ASSERT_EQ(requests.size(), 3U);
  EXPECT_EQ(requests[0]["name"], "GetUserInfo");
  EXPECT_EQ(requests[0]["body"]["userId"], "u1");
  EXPECT_EQ(requests[1]["name"], "EnterLobbyReq");
  EXPECT_EQ(requests[1]["size"], 0);
  EXPECT_EQ(requests[2]["error"], "no message bytes");
}

TEST_F(RequestTest, LargeMessagesPassBothWays) {
  ConnectAndWait();
  // A login answer that carries a whole balance document, and a battle log on its way up.
  const std::string document(4 << 20, 'b');
  // The document is 4 << 20 = 4,194,304 characters long; only its length is compared after the
  // trip.
  server->SetScenario({{"rules", {{{"request", "LoginReq"}, {"reply", {{"body", {{"balanceData", document}}}}}}}}});
  auto reader = Request(EventType::LoginReq, sio::Bytes{});
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->GetResponseData<Protocol::LoginRes>().balancedata().size(), document.size());

  Protocol::ReportCorruptBattleReq report;
  // 64 logs of 131,072 characters make a message of a little over 8 MiB.
  for (int i = 0; i < 64; ++i) report.add_logs(std::string(128 << 10, 'l'));
  reader = Request(EventType::ReportCorruptBattle, Serialized(report));
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->Code(), Protocol::Ok);
  EXPECT_EQ(server->Entries("request").back()["body"]["logs"].size(), 64U);
}

TEST_F(RequestTest, PushesReachTheNotifyHandler) {
  std::vector<PacketReader> pushes;
  // Set before connecting, so that no push arrives without a handler. The readers are copied into
  // the list and examined after the wait.
  Client().SetNotifyHandler([&](const PacketReader& reader) { pushes.push_back(reader); });
  ConnectAndWait();
  const nlohmann::json chat = {{"name", "ChatNotify"}, {"body", {{"log", {{"name", "Ann"}, {"msg", "hi"}}}}}};
  ASSERT_EQ(server->Push(chat), 1);
  ASSERT_EQ(server->Push({{"name", "BattleStartNotify"}}), 1);
  ASSERT_EQ(server->Push({{"args", {"CustomBattleInviteRejectNotify"}}}), 1);
  ASSERT_TRUE(PumpUntil([&] { return pushes.size() == 3; }));

  EXPECT_EQ(pushes[0].GetNotifyEventType(), EventType::ChatNotify);
  EXPECT_EQ(pushes[0].GetNotifyData<Protocol::ChatNotify>().log().msg(), "hi");
  // A push without fields comes as a zero-length attachment, or with no bytes at all.
  EXPECT_EQ(pushes[1].GetNotifyEventType(), EventType::BattleStartNotify);
  ASSERT_NE(pushes[1].GetData(), nullptr);
  EXPECT_TRUE(pushes[1].GetData()->empty());
  // This push named its event in "args" with nothing after it, so there is no attachment and
  // GetData gives null, unlike the empty buffer of the push before.
  EXPECT_EQ(pushes[2].GetNotifyEventType(), EventType::CustomBattleInviteRejectNotify);
  EXPECT_EQ(pushes[2].GetData(), nullptr);
}

}  // namespace
}  // namespace e2e
