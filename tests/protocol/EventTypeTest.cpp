// The message catalogue against the schema: every type names messages that exist, pairs them by the
// rule the server uses, and round-trips through its wire name.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "protocol.pb.h"
#include "protocol/EventType.h"
#include "protocol/ResponseCodeNames.h"

namespace {

// The search runs in the one file that declares User and takes a short name without the package.
// An empty name matches nothing and gives false.
bool InSchema(std::string_view message) {
  return Protocol::User::descriptor()->file()->FindMessageTypeByName(std::string(message)) != nullptr;
}

// One trailing "Req" is cut before the suffix goes on, so both forms of type name work: "LoginReq"
// with "Res" gives "LoginRes", and "WatchSpecialShopAd" with "Req" gives "WatchSpecialShopAdReq".
std::string WithSuffix(std::string_view name, std::string_view suffix) {
  std::string base(name);
  if (base.size() >= 3 && base.compare(base.size() - 3, 3, "Req") == 0) base.resize(base.size() - 3);
  return base + std::string(suffix);
}

int Value(EventType type) { return static_cast<int>(type); }

TEST(EventType, RequestsPairByTheRuleSaveTheTwoExceptions) {
  std::set<int> exceptions;
  int requests = 0;
  for (const EventTypeInfo& info : EventTypeExtensions::All()) {
    if (info.kind != EventKind::BlockingRequest && info.kind != EventKind::NonBlockingRequest) continue;
    ++requests;
    EXPECT_TRUE(InSchema(info.message)) << info.name << " -> " << info.message;
    EXPECT_TRUE(InSchema(info.responseMessage)) << info.name << " -> " << info.responseMessage;
    // A type lands in the set when either of its two names breaks the rule, so a request with a
    // regular message but an odd response still counts as an exception.
    if (info.message != WithSuffix(info.name, "Req") || info.responseMessage != WithSuffix(info.name, "Res")) {
      exceptions.insert(Value(info.type));
    }
  }
  // The count keeps the loop from passing on an empty or shortened catalogue, where the checks
  // inside it would have nothing to fail on.
  EXPECT_EQ(requests, 59);
  EXPECT_EQ(exceptions, (std::set<int>{13, 29}));
  EXPECT_EQ(EventTypeExtensions::Info(EventType::GetMailListReq).responseMessage, "GetMaliListRes");
  const auto& coop = EventTypeExtensions::Info(EventType::WatchCoopPlayCountChargeAd);
  EXPECT_EQ(coop.name, "WatchCoopPlayCountChargeAd");
  EXPECT_EQ(coop.message, "WatchCoopPlayAdReq");
  EXPECT_EQ(coop.responseMessage, "WatchCoopPlayAdRes");
}

TEST(EventType, ExactlyTwelveRequestsAreNonBlocking) {
  std::set<int> nonBlocking;
  for (const EventTypeInfo& info : EventTypeExtensions::All()) {
    if (info.kind == EventKind::NonBlockingRequest) nonBlocking.insert(Value(info.type));
  }
  // The sets are compared whole, so a request that wrongly became blocking fails here just as one
  // that wrongly stopped being so.
  EXPECT_EQ(nonBlocking, (std::set<int>{7, 11, 13, 16, 17, 18, 24, 25, 30, 49, 53, 56}));
  EXPECT_TRUE(EventTypeExtensions::IsBlocking(EventType::LoginReq));
  EXPECT_FALSE(EventTypeExtensions::IsBlocking(EventType::SynchronizeBattle));
  EXPECT_FALSE(EventTypeExtensions::IsBlocking(EventType::MatchingSuccessNotify));
}

TEST(EventType, PushesNameTheirMessageAndHowTheyAreHandled) {
  std::set<int> notParsed, ignored;
  int pushes = 0;
  for (const EventTypeInfo& info : EventTypeExtensions::All()) {
    if (info.kind != EventKind::Push) continue;
    ++pushes;
    // The range 10000 to 10023 holds 24 numbers and the count below is 24, so pushes with distinct
    // numbers fill it without a gap.
    EXPECT_GE(Value(info.type), 10000);
    EXPECT_LE(Value(info.type), 10023);
    EXPECT_TRUE(info.responseMessage.empty());
    // This push carries no message name, and InSchema would return false for an empty one, so it
    // needs its own branch.
    if (info.type == EventType::BattleEndNotify) {
      EXPECT_TRUE(info.message.empty());
    } else {
      EXPECT_EQ(info.message, info.name);
      EXPECT_TRUE(InSchema(info.message)) << info.name;
    }
    if (info.push == PushHandling::NotParsed) notParsed.insert(Value(info.type));
    if (info.push == PushHandling::Ignored) ignored.insert(Value(info.type));
  }
  EXPECT_EQ(pushes, 24);
  EXPECT_EQ(notParsed, (std::set<int>{10008, 10021}));
  EXPECT_EQ(ignored, (std::set<int>{10009, 10016}));
}

TEST(EventType, ToolTypesAndTheMessagesWithoutAType) {
  std::set<std::string> typed;
  int tools = 0;
  for (const EventTypeInfo& info : EventTypeExtensions::All()) {
    // Names are gathered before the kind is tested, because the schema loop below needs those of
    // requests and pushes too. With the continue placed first, the set would hold just the tool
    // messages.
    if (!info.message.empty()) typed.insert(std::string(info.message));
    if (!info.responseMessage.empty()) typed.insert(std::string(info.responseMessage));
    if (info.kind != EventKind::ToolRequest) continue;
    ++tools;
    EXPECT_GE(Value(info.type), 60000);
    EXPECT_TRUE(InSchema(info.message) && InSchema(info.responseMessage)) << info.name;
  }
  EXPECT_EQ(tools, 4);
  EXPECT_EQ(EventTypeExtensions::Info(EventType::GetBattleLogList).message, "GetBattleLogListReq");

  // Every message of the schema is either a record or has a type, but for four that the server
  // never sends under a type name.
  const std::set<std::string> untyped{"MatchmakingStartNotify", "MatchmakingStopNotify", "UploadBattleLogReq",
                                      "UploadBattleLogRes"};
  const auto& schema = *Protocol::User::descriptor()->file();
  // Positions 0 to 25 belong to the records, so the walk starts at 26. ChatLog is a record placed
  // further back and has to be skipped by name. A record added to the leading block moves this
  // start.
  for (int i = 26; i < schema.message_type_count(); ++i) {
    const std::string& name = schema.message_type(i)->name();
    if (name == "ChatLog") continue;
    // Comparing two booleans for inequality demands exactly one of them: a name with neither a
    // type nor a place in the list fails, and so does a listed name that has gained a type.
    EXPECT_NE(typed.count(name) > 0, untyped.count(name) > 0) << name;
  }
}

TEST(EventType, EveryValueGoesToItsNameAndBack) {
  // The other tests count 59 requests, 24 pushes and 4 tool requests, 87 in all, so one entry of
  // the 88 is of another kind.
  ASSERT_EQ(EventTypeExtensions::All().size(), 88u);
  for (const EventTypeInfo& info : EventTypeExtensions::All()) {
    EXPECT_EQ(EventTypeExtensions::Name(info.type), info.name);
    EXPECT_EQ(EventTypeExtensions::Parse(info.name), info.type) << info.name;
  }
  // The loop compares the catalogue with itself. These literal pairs tie it to fixed names and
  // numbers, which a consistent renaming or renumbering would otherwise slip past.
  EXPECT_EQ(EventTypeExtensions::Name(EventType::GetBattleResult), "GetBattleResult");
  EXPECT_EQ(EventTypeExtensions::Name(EventType::BattleResultCreateFailNotify), "BattleResultCreateFailNotify");
  EXPECT_EQ(Value(EventTypeExtensions::Parse("WatchSpecialShopAd")), 59);
  EXPECT_EQ(Value(EventTypeExtensions::Parse("GetBattleLog")), 60003);
}

TEST(EventType, UnknownNamesAndNumbersAreRejected) {
  // Matching is exact: case and trailing spaces count, digits are not read as a number, and a
  // message name does not stand in for its type. "WatchCoopPlayAdReq" is a message, while its type
  // is WatchCoopPlayCountChargeAd.
  for (const char* name : {"MatchmakingStartNotify", "UploadBattleLogReq", "loginreq", "LoginReq ", "LoginRes",
                           "GetBattleResultReq", "WatchCoopPlayAdReq", "", "10000"}) {
    EXPECT_FALSE(EventTypeExtensions::Find(name).has_value()) << '"' << name << '"';
    EXPECT_THROW(EventTypeExtensions::Parse(name), std::invalid_argument) << '"' << name << '"';
  }
  EXPECT_TRUE(EventTypeExtensions::Find("BattleEndNotify").has_value());
  // 60 lies just above the request number 59, and 10024 just above the push range. Numbers throw
  // out_of_range, whereas unknown names throw invalid_argument.
  EXPECT_THROW(EventTypeExtensions::Name(static_cast<EventType>(60)), std::out_of_range);
  EXPECT_THROW(EventTypeExtensions::Info(static_cast<EventType>(10024)), std::out_of_range);
}

TEST(ResponseCodeNames, FollowTheSchemaSaveTheClientsSpellingOf103) {
  const auto& codes = *Protocol::ResponseCode_descriptor();
  for (int i = 0; i < codes.value_count(); ++i) {
    const auto& value = *codes.value(i);
    // The schema spells 103 "IAPValidationFailed", so this one name is replaced before the
    // comparison. A new code is covered by the loop without any change here.
    const std::string expected = value.number() == 103 ? "IapvalidationFailed" : value.name();
    EXPECT_EQ(ResponseCodeNames::Name(value.number()), expected);
  }
  EXPECT_EQ(ResponseCodeNames::Name(111), "DupliatedName");
  EXPECT_EQ(ResponseCodeNames::Name(Protocol::PacketError), "PacketError");
}

// Name falls back to the decimal text, sign included, while Find reports the gap with an empty
// optional. Callers that must tell known codes from unknown ones need Find.
TEST(ResponseCodeNames, UnknownCodesReadAsTheirNumber) {
  EXPECT_EQ(ResponseCodeNames::Name(999), "999");
  EXPECT_EQ(ResponseCodeNames::Name(-7), "-7");
  EXPECT_EQ(ResponseCodeNames::Name(2), "2");
  EXPECT_FALSE(ResponseCodeNames::Find(130).has_value());
}

}  // namespace
