/*
 * Pins down how an acknowledgement or event packet is read: its result code, error details,
 * payload bytes, parsed message and notify type. Packets are built by hand, with no socket
 * involved. The reader is lenient in some places and strict in others: an odd code becomes
 * PacketError and odd error details become empty ones, while a missing payload, broken bytes or an
 * unknown notify name throw. Most tests are tables whose near misses show where each boundary
 * lies.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "net/PacketReader.h"
#include "protocol/MessageCodec.h"

namespace {

using sio::Packet;
using sio::PacketType;
using sio::Value;

Packet Ack(std::vector<Value> args) { return Packet(PacketType::Ack, "", std::move(args)); }

// A binary acknowledgement as the socket hands it over: the bytes stand in the arguments and in
// the attachments.
Packet BinaryAck(Value code, sio::Bytes bytes) {
  return Packet(PacketType::BinaryAck, "", {std::move(code), sio::Binary(bytes)}, {bytes});
}

TEST(PacketReader, CodeReadsTheFirstArgumentOrPacketError) {
  struct Case {
    const char* name;
    Packet packet;
    Protocol::ResponseCode code;
  };
  // A code is a whole number within 32 bits, or text that is such a number throughout; other
  // values become PacketError and do not throw. The near misses matter: 4294967297 cut to 32 bits
  // would be 1, as would "1x" read up to its tail or true taken as a number, and each would pass
  // for Ok. 999 has no name but is kept as it is.
  const std::vector<Case> cases = {
      {"internal error with information", Ack({500, R"({"context":"c","stack":"s"})"}), Protocol::InternalError},
      {"ok with bytes", BinaryAck(1, {1, 2}), Protocol::Ok},
      {"a code alone", Ack({102}), Protocol::SessionExpired},
      {"a code no name knows", Ack({999}), static_cast<Protocol::ResponseCode>(999)},
      {"a whole float", Ack({1.0}), Protocol::Ok},
      {"decimal text", Ack({"501"}), Protocol::InMaintenance},
      {"a word", Ack({"oops"}), Protocol::PacketError},
      {"text with a tail", Ack({"1x"}), Protocol::PacketError},
      {"empty text", Ack({""}), Protocol::PacketError},
      {"no arguments", Ack({}), Protocol::PacketError},
      {"a fraction", Ack({1.5}), Protocol::PacketError},
      {"past 32 bits", Ack({4294967297ULL}), Protocol::PacketError},
      {"below 32 bits", Ack({-2147483649LL}), Protocol::PacketError},
      {"true", Ack({true}), Protocol::PacketError},
      {"null", Ack({nullptr}), Protocol::PacketError},
      {"an object", Ack({Value::object({{"code", 1}})}), Protocol::PacketError},
      {"bytes", BinaryAck(sio::Binary({1}), {1}), Protocol::PacketError},
  };
  for (const Case& c : cases) EXPECT_EQ(PacketReader(c.packet).Code(), c.code) << c.name;
}

TEST(PacketReader, ErrorInfoReadsTheSecondArgumentOrNothing) {
  struct Case {
    const char* name;
    std::vector<Value> args;
    Core::ErrorInfo info;
  };
  // Details may come as JSON text or as an object, and a missing stack is simply empty. The text
  // is decoded once, so a context that itself holds JSON stays a string. A context of the wrong
  // type discards everything, including a stack that could be read.
  const std::vector<Case> cases = {
      {"context and stack", {500, R"({"context":"c","stack":"s"})"}, {"c", "s"}},
      {"text that is itself JSON", {501, R"({"context":"{\"message\":\"m\"}","stack":""})"}, {R"({"message":"m"})", ""}},
      {"context alone", {500, R"({"context":"c"})"}, {"c", ""}},
      {"an object rather than text", {500, Value::object({{"context", "c"}, {"stack", "s"}})}, {"c", "s"}},
      {"a code alone", {500}, {}},
      {"nothing", {}, {}},
      {"text that is no JSON", {500, "not json"}, {}},
      {"JSON that is no object", {500, R"(["c"])"}, {}},
      {"a context that is no text", {500, R"({"context":5,"stack":"s"})"}, {}},
      {"bytes", {500, sio::Binary({1, 2})}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(PacketReader(Ack(c.args)).ErrorInfo(), c.info) << c.name;
}

TEST(PacketReader, GetDataFollowsThePacketKind) {
  const sio::Bytes bytes{7, 0, 9};
  struct Case {
    const char* name;
    Packet packet;
    std::optional<sio::Bytes> data;
  };
  // Binary packets give their first attachment. A plain ack has data only when it has exactly two
  // arguments and the second is bytes; a plain event is judged by its first argument.
  const std::vector<Case> cases = {
      {"binary ack: its first attachment", BinaryAck(1, bytes), bytes},
      {"binary ack: an empty attachment", BinaryAck(1, {}), sio::Bytes{}},
      {"binary event: its first attachment",
       Packet(PacketType::BinaryEvent, "notify", {"ChatNotify", sio::Binary(bytes)}, {bytes}), bytes},
      {"plain ack of two with bytes", Ack({1, sio::Binary(bytes)}), bytes},
      {"plain ack of two with text", Ack({1, "x"}), std::nullopt},
      {"plain ack of one", Ack({1}), std::nullopt},
      {"plain ack of three", Ack({1, sio::Binary(bytes), 2}), std::nullopt},
      {"plain event with a name first", Packet(PacketType::Event, "notify", {"ChatNotify"}), std::nullopt},
      {"plain event with bytes first", Packet(PacketType::Event, "x", {sio::Binary(bytes)}), bytes},
      {"connect", Packet(PacketType::Connect, "", {}), std::nullopt},
  };
  for (const Case& c : cases) {
    const sio::Bytes* data = PacketReader(c.packet).GetData();
    // Null means no data, whereas an empty attachment gives a pointer to zero bytes; the two must
    // stay distinct.
    EXPECT_EQ(data != nullptr, c.data.has_value()) << c.name;
    if (data && c.data) {
      EXPECT_EQ(*data, *c.data) << c.name;
    }
  }
  // A binary packet promises an attachment, so lacking one is an error and not the null that a
  // plain ack without bytes gives.
  const Packet noAttachment(PacketType::BinaryAck, "", {1}, {});
  EXPECT_THROW(PacketReader(noAttachment).GetData(), std::runtime_error);
}

TEST(PacketReader, MessagesParseFromTheBytes) {
  Protocol::ChatReq chat;
  chat.set_msg("hello");
  const std::string wire = MessageCodec::Serialize(chat);
  const PacketReader reader(BinaryAck(1, sio::Bytes(wire.begin(), wire.end())));
  EXPECT_EQ(reader.GetResponseData<Protocol::ChatReq>().msg(), "hello");

  // An all-default response is zero bytes, and reads as the default message.
  EXPECT_EQ(PacketReader(BinaryAck(1, {})).GetResponseData<Protocol::ChatRes>().ByteSizeLong(), 0U);
  // No data at all throws, unlike the zero bytes above.
  EXPECT_THROW(PacketReader(Ack({1})).GetResponseData<Protocol::ChatRes>(), std::runtime_error);
  // Both bytes have the continuation bit set, so the first tag never ends and parsing must fail.
  EXPECT_THROW(PacketReader(BinaryAck(1, {0xff, 0xff})).GetResponseData<Protocol::ChatReq>(), MessageParseError);
}

TEST(PacketReader, NotifyTypesMatchTheNamesExactly) {
  // The event name is "notify" throughout; the type has to come from the first argument.
  auto notify = [](std::vector<Value> args) { return PacketReader(Packet(PacketType::Event, "notify", std::move(args))); };
  EXPECT_EQ(notify({"ChatNotify", sio::Binary({})}).GetNotifyEventType(), EventType::ChatNotify);
  // Names of requests are found as well, so the lookup is not limited to notifications.
  EXPECT_EQ(notify({"LoginReq"}).GetNotifyEventType(), EventType::LoginReq);
  // Differs from a known name only in the case of its first letter.
  EXPECT_THROW(notify({"chatNotify"}).GetNotifyEventType(), std::invalid_argument);
  EXPECT_THROW(notify({"MatchmakingStartNotify"}).GetNotifyEventType(), std::invalid_argument);
  // A number is refused, since the type is looked up by name only; bytes and an absent argument
  // fail with the same exception.
  EXPECT_THROW(notify({10014}).GetNotifyEventType(), std::invalid_argument);
  EXPECT_THROW(notify({sio::Binary({})}).GetNotifyEventType(), std::invalid_argument);
  EXPECT_THROW(notify({}).GetNotifyEventType(), std::invalid_argument);
}

}  // namespace
