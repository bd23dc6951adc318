/*
 * Tests the translation between packets and their wire form: one text, plus a separate byte array
 * for each binary argument. The encoder replaces byte arrays with numbered placeholders. The
 * decoder holds such a text back until the announced attachments have arrived in order, then puts
 * them in place of the placeholders. Its state spans several calls, so many tests check that a
 * refused input clears it and leaves the decoder usable.
 */
#include <gtest/gtest.h>

#include "platform/socketio/PacketCodec.h"
#include "platform/socketio/ProtocolError.h"

namespace {

using sio::Binary;
using sio::Bytes;
using sio::PacketCodec;
using sio::PacketDecoder;
using sio::PacketType;
using sio::Value;

TEST(PacketCodecTest, EncodesEventsAcksAndControlPackets) {
  struct Case {
    const char* name;
    sio::EncodedPacket packet;
    std::string text;
    std::vector<Bytes> attachments;
  };
  // The text reads type, attachment count with a dash, namespace with a comma, id, then JSON.
  // "212[" is thus type 2 with id 12, and "51-0[" is type 5 with one attachment and id 0. An event
  // or ack containing bytes moves to its binary type, which is why an Ack goes out as 6.
  const Case cases[] = {
      {"plain event", PacketCodec::EncodeEvent("hello", {1, "two"}), R"(2["hello",1,"two"])", {}},
      {"event with ack id", PacketCodec::EncodeEvent("hello", {}, 12), R"(212["hello"])", {}},
      {"binary event", PacketCodec::EncodeEvent("request", {"LoginReq", Binary({1, 2})}, 0),
       R"(51-0["request","LoginReq",{"_placeholder":true,"num":0}])", {{1, 2}}},
      {"empty and nested byte arrays, numbered depth first",
       PacketCodec::EncodeEvent("e", {Binary({}), Value{{"k", Value::array({Binary({3})})}}}),
       R"(52-["e",{"_placeholder":true,"num":0},{"k":[{"_placeholder":true,"num":1}]}])", {{}, {3}}},
      {"binary ack", PacketCodec::Encode(PacketType::Ack, Value::array({1, Binary({9})}), 4),
       R"(61-4[1,{"_placeholder":true,"num":0}])", {{9}}},
      {"namespace connect", PacketCodec::Encode(PacketType::Connect, Value()), "0", {}},
      {"other namespace", PacketCodec::Encode(PacketType::Event, Value::array({"x"}), 1, "/admin"),
       R"(2/admin,1["x"])", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.packet.text, c.text) << c.name;
    EXPECT_EQ(c.packet.attachments, c.attachments) << c.name;
  }
}

TEST(PacketCodecTest, RefusesTextThatIsNotUtf8) {
  // The bytes 0xff and 0xfe occur nowhere in valid UTF-8, so the text can't be written as JSON and
  // must be refused when encoding.
  EXPECT_THROW(PacketCodec::EncodeEvent("e", {std::string("\xff\xfe")}), std::invalid_argument);
}

TEST(PacketCodecTest, DecodesWhatItEncodes) {
  const std::vector<Value> args = {"LoginReq", Binary({0, 255}), Binary({}), Value{{"deep", Value::array({Binary({7})})}},
                                   3.5, nullptr};
  auto encoded = PacketCodec::EncodeEvent("request", args, 77);
  PacketDecoder decoder;
  // The text announces three attachments, so it gives no packet yet.
  EXPECT_FALSE(decoder.DecodeText(encoded.text));
  EXPECT_TRUE(decoder.AwaitingAttachments());
  std::optional<sio::Packet> packet;
  for (auto& attachment : encoded.attachments) {
    // Checked before each attachment: the packet may appear only with the last of the three.
    ASSERT_FALSE(packet);
    packet = decoder.DecodeBinary(attachment);
  }
  ASSERT_TRUE(packet);
  EXPECT_EQ(packet->Type(), PacketType::BinaryEvent);
  EXPECT_EQ(packet->EventName(), "request");
  EXPECT_EQ(packet->Id(), 77);
  // The placeholders have been replaced by the bytes, so the arguments equal the originals,
  // including the empty array and the nested one.
  EXPECT_EQ(packet->Arguments(), args);
  EXPECT_EQ(packet->Attachments(), (std::vector<Bytes>{{0, 255}, {}, {7}}));
  EXPECT_FALSE(decoder.AwaitingAttachments());
}

TEST(PacketCodecTest, DecodesEachPacketKind) {
  struct Case {
    std::string text;
    PacketType type;
    std::string nsp;
    std::optional<std::int64_t> id;
    std::string name;
    std::vector<Value> arguments;
  };
  // In "25[" the 5 is an id, since type 2 has no attachment count. "50-" announces zero
  // attachments, so the binary event is complete from its text alone. A missing namespace reads as
  // "/".
  const Case cases[] = {
      {R"(0{"sid":"abc"})", PacketType::Connect, "/", {}, "", {Value{{"sid", "abc"}}}},
      {"1", PacketType::Disconnect, "/", {}, "", {}},
      {R"(2["notify","T",1])", PacketType::Event, "/", {}, "notify", {"T", 1}},
      {R"(25["notify"])", PacketType::Event, "/", 5, "notify", {}},
      {R"(3123[1,"x"])", PacketType::Ack, "/", 123, "", {1, "x"}},
      {R"(4{"message":"no"})", PacketType::ConnectError, "/", {}, "", {Value{{"message", "no"}}}},
      {R"(2/chat,7["m"])", PacketType::Event, "/chat", 7, "m", {}},
      {"50-[\"e\",2]", PacketType::BinaryEvent, "/", {}, "e", {2}},
  };
  for (const auto& c : cases) {
    PacketDecoder decoder;
    const auto packet = decoder.DecodeText(c.text);
    ASSERT_TRUE(packet) << c.text;
    EXPECT_EQ(packet->Type(), c.type) << c.text;
    EXPECT_EQ(packet->Namespace(), c.nsp) << c.text;
    EXPECT_EQ(packet->Id(), c.id) << c.text;
    EXPECT_EQ(packet->EventName(), c.name) << c.text;
    EXPECT_EQ(packet->Arguments(), c.arguments) << c.text;
  }
}

TEST(PacketCodecTest, PlaceholdersOnlyCountInBinaryPackets) {
  PacketDecoder decoder;
  // Type 2 carries no attachments, so an object that looks like a placeholder is ordinary data and
  // stays an object.
  const auto packet = decoder.DecodeText(R"(2["e",{"_placeholder":true,"num":0}])");
  ASSERT_TRUE(packet);
  EXPECT_TRUE(packet->Arguments()[0].is_object());
}

TEST(PacketCodecTest, RefusesMalformedPacketsAndStartsAfresh) {
  // Among the refused: an event whose name is missing or not a string, an ack without an id, a
  // binary type whose count lacks its dash, an id too large for 64 bits, and a connect whose
  // payload is not an object.
  const char* cases[] = {
      "",
      "7",
      "x[]",
      R"(2["e")",
      R"(2{})",
      "2[]",
      "2[1]",
      "3[1]",
      R"(31{"a":1})",
      "4",
      "5-[\"e\"]",
      "5x-[\"e\"]",
      "52[\"e\"]",
      "52000-[\"e\"]",
      R"(299999999999999999999["e"])",
      R"(0[1])",
  };
  for (const char* text : cases) {
    PacketDecoder decoder;
    EXPECT_THROW(decoder.DecodeText(text), sio::ProtocolError) << text;
    EXPECT_FALSE(decoder.AwaitingAttachments()) << text;
    // The decoder that has just thrown is used again, so leftovers from the bad packet would show
    // here.
    EXPECT_TRUE(decoder.DecodeText(R"(2["ok"])")) << "after " << text;
  }
}

TEST(PacketCodecTest, AttachmentsMustMatchTheirPacket) {
  // The 8 limits the bytes of attachments the decoder will hold for one packet.
  PacketDecoder decoder(8);
  // No text has announced an attachment yet, so a lone one is refused.
  EXPECT_THROW(decoder.DecodeBinary({1}), sio::ProtocolError);

  EXPECT_FALSE(decoder.DecodeText(R"(52-["e",{"_placeholder":true,"num":0}])"));
  EXPECT_FALSE(decoder.DecodeBinary({1}));
  // One of two attachments is still due, so another text is out of order. The error also drops the
  // half-built packet, and the next text can begin anew.
  EXPECT_THROW(decoder.DecodeText(R"(2["e"])"), sio::ProtocolError);
  EXPECT_FALSE(decoder.AwaitingAttachments());

  // With one attachment the only valid number is 0. The wrong number comes to light when that
  // attachment arrives and the placeholders are filled in.
  EXPECT_FALSE(decoder.DecodeText(R"(51-["e",{"_placeholder":true,"num":1}])"));
  EXPECT_THROW(decoder.DecodeBinary({1}), sio::ProtocolError);

  EXPECT_FALSE(decoder.DecodeText(R"(52-["e"])"));
  // Exactly 8 bytes are accepted; the limit counts the attachments together, so a single further
  // byte makes 9 and fails.
  EXPECT_FALSE(decoder.DecodeBinary(Bytes(8)));
  EXPECT_THROW(decoder.DecodeBinary(Bytes(1)), sio::ProtocolError);  // over the 8-byte limit
  EXPECT_FALSE(decoder.AwaitingAttachments());
}

TEST(PacketCodecTest, RefusesDeepNestingButNotBracketsInStrings) {
  PacketDecoder decoder;
  // The event's own array is already one level, so MaxDepth more brackets inside it go one past
  // the limit.
  const std::string deep = "2[\"e\"," + std::string(PacketCodec::MaxDepth, '[') + std::string(PacketCodec::MaxDepth, ']') + "]";
  EXPECT_THROW(decoder.DecodeText(deep), sio::ProtocolError);
  // The string holds 1000 brackets, an escaped quote and one more bracket, 1002 characters once
  // decoded. The escaped quote must not be taken for the end of the string, or the brackets would
  // be counted wrongly.
  const std::string inString = R"(2["e",")" + std::string(1000, '[') + R"(\"["])";
  const auto packet = decoder.DecodeText(inString);
  ASSERT_TRUE(packet);
  EXPECT_EQ(packet->Arguments()[0].get<std::string>().size(), 1002u);
}

}  // namespace
