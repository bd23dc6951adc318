// The bytes on the wire, from the protocol's own examples, and the rules for reading what the
// server sends: what is skipped, what is merged, what is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "protocol.pb.h"
#include "protocol/MessageCodec.h"
#include "protocol/MessageEquality.h"
#include "protocol/MessageText.h"
#include "protocol/support/Hex.h"
#include "protocol/support/SampleMessages.h"

namespace {

// One row of the encoding table, checked in both directions. A tag is the field number times 8
// plus the wire type, and fixed numbers are stored low byte first. In the first filled Card row,
// 0A is field 1 with a length, 01 61 is the one-byte text "a", 15 is field 2 as four fixed bytes,
// and 03 00 00 00 is 3. The level of 0 leaves no bytes at all.
struct Golden {
  const char* type;
  // Zero, false and empty scalars may be spelled out here though they add no bytes. An empty
  // embedded message or an empty element of a list does add some: "attachments {}" becomes 5A 00.
  const char* text;  // text format of the message
  // Field numbers above 15 take a two-byte tag: BA 01 is 186, which is field 23 with a length. The
  // 08 after it counts the bytes of two packed four-byte numbers.
  const char* hex;   // its exact encoding
};

// Encoded exactly, and decoded back to an equal message.
const Golden kGolden[] = {
    {"Card", "", ""},
    {"Card", R"(id: "a" type: 3 level: 0 exp: -1)", "0A 01 61 15 03 00 00 00 25 FF FF FF FF"},
    {"Emote", "type: 7 created: 1600000000000", "0D 07 00 00 00 11 00 80 6E 87 74 01 00 00"},
    {"User", "preferredCards: [3, 5]", "BA 01 08 03 00 00 00 05 00 00 00"},
    {"User", "preferredCards: [101, 205]", "BA 01 08 65 00 00 00 CD 00 00 00"},
    {"User", "lastSpecialShopAdResetTime: 1600000000000", "D1 01 00 80 6E 87 74 01 00 00"},
    {"User", R"(lastSpecialShopResetTime: 1 selfIntroduction: "x" highestTier: 2)",
     "81 01 01 00 00 00 00 00 00 00 B2 01 01 78 C5 01 02 00 00 00"},
    {"EventMissionRecord", "completedMissionIds: [1, 2]", "62 08 01 00 00 00 02 00 00 00"},
    {"Mail", "attachments {}", "5A 00"},
    {"Mail", "read: 1600000000000", "51 00 80 6E 87 74 01 00 00"},
    {"Deck", R"(slot: 2 cards: "" cards: "c1")", "0D 02 00 00 00 12 00 12 02 63 31"},
    {"Deck", "slot: 2", "0D 02 00 00 00"},
    {"TotalRecord", "playCount: 1", "15 01 00 00 00"},
    {"DailyRecord", "playCount: 1", "1D 01 00 00 00"},
    {"Friend", "lastLoginTime: 1", "21 01 00 00 00 00 00 00 00"},
    {"FriendInvitation", "lastLoginTime: 1", "29 01 00 00 00 00 00 00 00"},
    {"UserLoginData", "user {}", "0A 00"},
    {"BattleStapData", R"(id: "" step: 0 tick: 0 randState: 0)", ""},
    {"BattleStapData", R"(id: "u1" step: 3 tick: 90 randState: 1)",
     "0A 02 75 31 15 03 00 00 00 1D 5A 00 00 00 25 01 00 00 00"},
    {"BattleStapData", "cmds {}", "2A 00"},
    {"BattleStapData", "randState: 4294967295", "25 FF FF FF FF"},
    {"BattleInfo", R"(players { userId: "a" } players { userId: "b" })", "3A 03 0A 01 61 3A 03 0A 01 62"},
    {"OpenLootBoxReq", "type: Normal1WithPay", ""},
    {"OpenLootBoxReq", "type: Premium1WithAd", "08 15"},
    {"GetRankListReq", "type: Dual", ""},
    {"GetRankListReq", "type: Coop", "08 01"},
    {"ChangeAvatarReq", "avatar: 0", ""},
    {"ChangeMainDeckReq", "slot: 0", ""},
    {"EnterMainViewReq", "", ""},
    {"VerifyUserNameRes", "", ""},
    {"GetSeasonRewardReq", "season: 3 category: 0 level: 5", "0D 03 00 00 00 1D 05 00 00 00"},
    {"EnterMainViewRes", "coopPlayAdViewCount: 1", "A5 01 01 00 00 00"},
    {"EnterMainViewRes",
     "lastNormalLootBoxAdResetTime: 1 premiumLootBoxAdViewCount: 2 lastPremiumLootBoxAdResetTime: 3 "
     "lastCoopPlayCountResetTime: 4",
     "81 01 01 00 00 00 00 00 00 00 8D 01 02 00 00 00 91 01 03 00 00 00 00 00 00 00 "
     "99 01 04 00 00 00 00 00 00 00"},
    {"LoginReq", R"(authType: 3 authId: "i" continueBattle: false)", "0D 03 00 00 00 12 01 69"},
    {"LoginReq", "continueBattle: true", "40 01"},
    {"CreateAccountReq", R"(authType: 1 authId: "" authToken: "" deviceId: "d")", "0D 01 00 00 00 22 01 64"},
    {"MoveAvatarReq", "x: 0 y: 0", ""},
    {"AvatarMoveNotify", "x: 1.5", "15 00 00 C0 3F"},
    {"PauseBattleReq", "pause: false", ""},
    {"EndBattleReq", "", ""},
    {"EndBattleReq", "winTeam: 3", "0D 03 00 00 00"},
    {"EndBattleReq", "randState: 2147483648", "1D 00 00 00 80"},
    {"SynchronizeBattleReq", R"(step { id: "u1" })", "0A 04 0A 02 75 31"},
    {"SetPreferredCardsReq", "", ""},
    {"SetPreferredCardsRes", "cards: [5, 7]", "0A 08 05 00 00 00 07 00 00 00"},
    {"OpenLootBoxRes", "lastNormalLootBoxAdResetTime: 5000000000", "41 00 F2 05 2A 01 00 00 00"},
    {"SwapCardReq", R"(slot: 1 addId: "" removeId: "r")", "0D 01 00 00 00 1A 01 72"},
    {"CompleteDailyMissionReq", "id: 0", ""},
    {"CompleteEventMissionReq", "eventId: 0 missionId: 4", "15 04 00 00 00"},
    {"CompleteDailyMissionRes", "coin: 5 gold: 7 crystal: 9", "15 05 00 00 00 1D 07 00 00 00 25 09 00 00 00"},
    {"CompleteNormalMissionRes", "coin: 5 gold: 7 crystal: 9", "0D 05 00 00 00 15 07 00 00 00 1D 09 00 00 00"},
    {"PurchaseShopProductReq", R"(store: PlayStore productId: "g1" receipt: "")", "12 02 67 31"},
    {"ChargeCoinRes", "chargedCoin: 1 lastCoinChargeTime: 2", "0D 01 00 00 00 19 02 00 00 00 00 00 00 00"},
    {"WatchCoinChargeAdRes", "lastCoinChargeTime: 2 chargedCoin: 1", "09 02 00 00 00 00 00 00 00 15 01 00 00 00"},
    {"ChatNotify", R"(log { msg: "안녕" })", "0A 08 2A 06 EC 95 88 EB 85 95"},
};

// Holds no state; it only carries the table row to the test.
class GoldenBytes : public testing::TestWithParam<Golden> {};

TEST_P(GoldenBytes, EncodeExactlyAndDecodeBack) {
  const Golden& g = GetParam();
  // The message comes from text and not from bytes, so an encoding mistake can't hide behind a
  // matching decoding mistake.
  const auto message = SampleMessages::FromText(g.type, g.text);
  const std::string bytes = MessageCodec::Serialize(*message);
  // The expected hex goes through both conversions so that its spacing matches that of the actual
  // output.
  EXPECT_EQ(ToHex(bytes), ToHex(FromHex(g.hex))) << g.type << " { " << g.text << " }";

  auto parsed = SampleMessages::Empty(g.type);
  // Decodes the table's bytes, not the ones just produced, so reading is tested even if writing
  // went wrong.
  MessageCodec::ParseInto(*parsed, FromHex(g.hex));
  EXPECT_TRUE(MessageEquality::Equals(*parsed, *message)) << MessageText::Diagnostic(*parsed);
}

// Makes one test per row, so a failing row doesn't hide the others.
INSTANTIATE_TEST_SUITE_P(ProtocolExamples, GoldenBytes, testing::ValuesIn(kGolden));

// One rule for reading input that a writer following the golden table would not produce. The row
// gives the bytes, the message they must yield and the form in which that message is written back.
struct ReadRule {
  const char* rule;
  const char* type;
  // Unknown fields in these rows use number 99: 98 06 is 792, or 99 * 8 with wire type 0. The
  // group 9B 06 to 9C 06 must be skipped along with the field inside it.
  const char* input;
  // Empty when nothing of the input survives, as with an empty packed run or a float of negative
  // zero.
  const char* expected;  // text format of the message read
  // The normal form, which can differ from the input. Two unpacked entries tagged BD 01 come back
  // as one packed run under BA 01, and two partial user records come back as one of 8 bytes
  // holding both name and gold.
  const char* reencoded;
};

const ReadRule kReadRules[] = {
    {"unpacked run of a packed field", "User", "BD 01 03 00 00 00 BD 01 05 00 00 00", "preferredCards: [3, 5]",
     "BA 01 08 03 00 00 00 05 00 00 00"},
    {"packed and unpacked runs concatenate in input order", "User",
     "BA 01 04 03 00 00 00 BD 01 05 00 00 00 BA 01 04 07 00 00 00", "preferredCards: [3, 5, 7]",
     "BA 01 0C 03 00 00 00 05 00 00 00 07 00 00 00"},
    {"completed missions unpacked", "EventMissionRecord", "65 01 00 00 00 65 02 00 00 00",
     "completedMissionIds: [1, 2]", "62 08 01 00 00 00 02 00 00 00"},
    {"preferred cards unpacked", "SetPreferredCardsRes", "0D 05 00 00 00 0D 07 00 00 00", "cards: [5, 7]",
     "0A 08 05 00 00 00 07 00 00 00"},
    {"empty packed run adds nothing", "SetPreferredCardsRes", "0A 00", "", ""},
    {"known number with another wire type is skipped", "Mail", "10 05 0A 01 61", R"(id: "a")", "0A 01 61"},
    {"unknown varint field dropped", "Card", "98 06 01 0A 01 61", R"(id: "a")", "0A 01 61"},
    {"unknown fixed fields dropped", "Card", "9D 06 01 02 03 04 99 06 01 02 03 04 05 06 07 08 15 02 00 00 00",
     "type: 2", "15 02 00 00 00"},
    {"unknown length-delimited field dropped", "Card", "9A 06 02 AB CD 0A 01 61", R"(id: "a")", "0A 01 61"},
    {"unknown group dropped", "Card", "9B 06 08 01 9C 06 0A 01 61", R"(id: "a")", "0A 01 61"},
    {"unknown field inside an embedded message dropped", "UserLoginData", "0A 06 98 06 01 12 01 6E",
     R"(user { name: "n" })", "0A 03 12 01 6E"},
    {"embedded message seen twice is merged", "UserLoginData", "0A 03 12 01 6E 0A 05 25 0A 00 00 00",
     R"(user { name: "n" gold: 10 })", "0A 08 12 01 6E 25 0A 00 00 00"},
    {"a later scalar replaces an earlier one", "Card", "15 01 00 00 00 15 02 00 00 00", "type: 2", "15 02 00 00 00"},
    {"repeated elements keep arrival order", "BattleInfo", "3A 03 0A 01 62 3A 03 0A 01 61",
     R"(players { userId: "b" } players { userId: "a" })", "3A 03 0A 01 62 3A 03 0A 01 61"},
    {"an enumeration number without a name is kept", "OpenLootBoxReq", "08 05", "type: 5", "08 05"},
    {"a bool is true for any non-zero varint", "AvatarData", "30 02", "inBattle: true", "30 01"},
    {"missing embedded records stay absent", "UserLoginData", "12 00", "accountBinds {}", "12 00"},
    {"negative zero reads as zero", "MoveAvatarReq", "0D 00 00 00 80", "", ""},
};

class ReadRules : public testing::TestWithParam<ReadRule> {};

// Compares the message as read, then its bytes. The second check also shows that skipped fields
// are not carried along and written out again.
TEST_P(ReadRules, ReadAndEncodeAgain) {
  const ReadRule& r = GetParam();
  auto parsed = SampleMessages::Empty(r.type);
  MessageCodec::ParseInto(*parsed, FromHex(r.input));
  // Building the expected message from text keeps the comparison independent of the reader under
  // test.
  const auto expected = SampleMessages::FromText(r.type, r.expected);
  EXPECT_TRUE(MessageEquality::Equals(*parsed, *expected)) << r.rule << ": " << MessageText::Diagnostic(*parsed);
  EXPECT_EQ(ToHex(MessageCodec::Serialize(*parsed)), ToHex(FromHex(r.reencoded))) << r.rule;
}

INSTANTIATE_TEST_SUITE_P(Protocol, ReadRules, testing::ValuesIn(kReadRules));

// Bytes that must be refused, each row with a single fault.
struct Unreadable {
  const char* fault;
  const char* type;
  // In "08 85" the high bit of 85 promises another byte that never comes. In the row about the
  // enclosing message, the buffer does hold the five bytes the name asks for, but the record
  // around it is only two bytes long, so the inner length must be checked against the record and
  // not the buffer.
  const char* input;
};

const Unreadable kUnreadable[] = {
    {"ends inside a fixed field", "Card", "15 03 00"},
    {"ends inside a varint", "OpenLootBoxReq", "08 85"},
    {"ends after a tag", "Card", "0A"},
    {"length past the end", "Card", "0A 05 61"},
    {"length past the enclosing message", "UserLoginData", "0A 02 12 05 6E 31 32 33 34"},
    {"tag 0", "Card", "0A 01 61 00"},
    {"field number 0 with a fixed wire type", "Card", "05 00 00 00 00"},
    {"field number 0 as a length-delimited field", "Card", "02 00"},
    {"end-group tag without a start", "Card", "0C"},
    {"invalid wire type", "Card", "0E 00"},
    {"invalid UTF-8 in a text field", "Card", "0A 02 C3 28"},
    {"invalid UTF-8 deep in a record", "LoginRes", "0A 05 0A 03 0A 01 FF"},
    {"group without its end", "Card", "9B 06 08 01"},
};

class UnreadableInput : public testing::TestWithParam<Unreadable> {};

TEST_P(UnreadableInput, IsRefusedAndLeavesTheTargetEmpty) {
  const Unreadable& u = GetParam();
  // Starts empty, so anything found in it afterwards must have come from the failed parse.
  auto target = SampleMessages::FromText(u.type, "");
  EXPECT_THROW(MessageCodec::ParseInto(*target, FromHex(u.input)), MessageParseError) << u.fault;
  // Fields read before the fault must be cleared too. In "0A 01 61 00" the id "a" is complete
  // before the zero tag is met, yet the target has to end up empty.
  EXPECT_EQ(target->ByteSizeLong(), 0u) << u.fault;
}

INSTANTIATE_TEST_SUITE_P(Protocol, UnreadableInput, testing::ValuesIn(kUnreadable));

// The groups are balanced, 200 starts and 200 ends, so depth is the only ground for refusal.
// Protobuf's default recursion limit is 100.
TEST(Parse, NestingDeeperThanTheRuntimeAllowsIsRefused) {
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += FromHex("13");  // start group, field 2
  // 14 is the matching end tag: field 2 with wire type 4, where the start tag has type 3.
  for (int i = 0; i < 200; ++i) deep += FromHex("14");
  EXPECT_THROW(MessageCodec::Parse<Protocol::Card>(deep), MessageParseError);
}

TEST(Parse, ErrorNamesTheTypeAndTheTypedFormWorksFromBytes) {
  // A text field that announces five bytes and then stops.
  const std::vector<std::uint8_t> bytes{0x0A, 0x05};
  try {
    MessageCodec::Parse<Protocol::Mail>(std::span<const std::uint8_t>(bytes));
    // Reached only if the parse returns normally, which would otherwise let the test pass without
    // checking the error.
    FAIL() << "parsed truncated bytes";
  } catch (const MessageParseError& e) {
    // The error carries the full name with its package, while the tables above use the bare
    // message name.
    EXPECT_EQ(e.TypeName(), "Protocol.Mail");
  }
  const std::vector<std::uint8_t> card{0x0A, 0x01, 0x61};
  EXPECT_EQ(MessageCodec::Parse<Protocol::Card>(std::span<const std::uint8_t>(card)).id(), "a");
}

TEST(Parse, EmptyInputIsTheDefaultMessage) {
  // A default string_view has a null data pointer and length 0, which must be read as valid input
  // and not as a fault.
  const auto res = MessageCodec::Parse<Protocol::GetMaliListRes>(std::string_view());
  EXPECT_EQ(res.mails_size(), 0);
  const auto login = MessageCodec::Parse<Protocol::UserLoginData>(std::string_view());
  // Embedded records have presence: with no bytes for them they are absent, which differs from
  // being there but empty.
  EXPECT_FALSE(login.has_user());
  EXPECT_FALSE(login.has_totalrecord());
  EXPECT_FALSE(login.has_dailyrecord());
}

TEST(Parse, RandomStatesKeepAllThirtyTwoBits) {
  // All three values have the top bit set, so they don't fit a signed 32-bit number. The mixed
  // bytes of the middle one would also reveal a wrong byte order.
  for (std::uint32_t state : {0x80000000u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
    Protocol::BattleStapData step;
    step.set_randstate(state);
    EXPECT_EQ(MessageCodec::Parse<Protocol::BattleStapData>(MessageCodec::Serialize(step)).randstate(), state);
    // A second message type carries the same kind of value, so its field is checked as well.
    Protocol::EndBattleReq end;
    end.set_randstate(state);
    EXPECT_EQ(MessageCodec::Parse<Protocol::EndBattleReq>(MessageCodec::Serialize(end)).randstate(), state);
  }
}

TEST(Encode, NegativeZeroIsLeftOutAndNaNIsWritten) {
  Protocol::MoveAvatarReq move;
  // Negative zero equals zero but has its sign bit set, so a test on the bits would take it for a
  // value worth writing.
  move.set_x(-0.0f);
  move.set_y(2.0f);
  // Only y is written: tag 15 for field 2, then 2.0, which is 40000000 in hex, low byte first.
  EXPECT_EQ(ToHex(MessageCodec::Serialize(move)), "15 00 00 00 40");
  // Dropping the sign must happen without touching the message passed in.
  EXPECT_TRUE(std::signbit(move.x())) << "the caller's message stays as it was";

  Protocol::AvatarMoveNotify notify;
  notify.set_y(-0.0f);
  // With negative zero as its only value, the message encodes to no bytes at all.
  EXPECT_EQ(MessageCodec::Serialize(notify), "");

  // NaN is not equal to zero, so it counts as a value and is written, as 7FC00000 with its low
  // byte first.
  move.set_x(std::numeric_limits<float>::quiet_NaN());
  // Back to zero, so the output holds x alone.
  move.set_y(0.0f);
  EXPECT_EQ(ToHex(MessageCodec::Serialize(move)), "0D 00 00 C0 7F");
}

// Covers the message types by walking the schema, where the tables above pick out single fields
// and rules.
TEST(Encode, EverySchemaMessageRoundTripsAndDropsWhatItDoesNotKnow) {
  const std::string unknown = FromHex("F8 07 01 FA 07 02 AB CD");  // fields 127, varint and bytes
  for (const auto* type : SampleMessages::All()) {
    const auto sample = SampleMessages::Filled(*type);
    const std::string bytes = MessageCodec::Serialize(*sample);
    // Holds only if the codec writes as many bytes as protobuf itself counts for the message.
    EXPECT_EQ(bytes.size(), sample->ByteSizeLong()) << type->name();

    auto parsed = SampleMessages::Empty(type->name());
    // Unknown fields stand both before and after the real ones, so skipping has to work at the
    // start and at the end of the input.
    MessageCodec::ParseInto(*parsed, unknown + bytes + unknown);
    EXPECT_TRUE(MessageEquality::Equals(*parsed, *sample)) << type->name();
    // Equal bytes show that the unknown fields were dropped and not kept for writing.
    EXPECT_EQ(MessageCodec::Serialize(*parsed), bytes) << type->name();
    // Messages that compare equal must hash alike, even when one was built and the other read.
    EXPECT_EQ(MessageEquality::Hash(*parsed), MessageEquality::Hash(*sample)) << type->name();
  }
}

TEST(Merge, ScalarsOverwriteOnlyWhenSetRecordsMergeListsAppend) {
  Protocol::Card card;
  card.set_level(4);
  Protocol::Card levelZero;
  levelZero.set_id("c");
  // The other card never had its level set. A plain scalar that is zero looks the same as one left
  // unset, so merging can't reset the 4.
  card.MergeFrom(levelZero);
  EXPECT_EQ(card.level(), 4);
  EXPECT_EQ(card.id(), "c");

  auto mail = SampleMessages::FromText("Mail", "attachments { point: 1 }");
  // List elements are added at the end and never matched up by position: 1 stays first and is not
  // merged with 2.
  mail->MergeFrom(*SampleMessages::FromText("Mail", "attachments { point: 2 } attachments { point: 3 }"));
  EXPECT_TRUE(
      MessageEquality::Equals(*mail, *SampleMessages::FromText("Mail",
                                                               "attachments { point: 1 } attachments { point: 2 } "
                                                               "attachments { point: 3 }")));

  Protocol::UserLoginData login;
  // The target has no user record yet, so merging has to create one before it can fill in the
  // name.
  login.MergeFrom(*SampleMessages::FromText("UserLoginData", R"(user { name: "n" })"));
  ASSERT_TRUE(login.has_user());
  EXPECT_EQ(login.user().name(), "n");
}

}  // namespace
