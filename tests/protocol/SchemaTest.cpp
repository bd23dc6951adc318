// The schema as the server knows it: names, order, numbering and types. The server and the other
// client decode our bytes by this table, so a renamed field or a wrong type is a broken protocol.
#include <gmock/gmock.h>
#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "protocol.pb.h"
#include "protocol/support/SampleMessages.h"

namespace {

using google::protobuf::FieldDescriptor;

// Any message of the file leads to its descriptor, and User serves merely as the way in. The
// descriptor belongs to the generated code and outlives the tests, so returning a reference is
// sound.
const google::protobuf::FileDescriptor& Schema() { return *Protocol::User::descriptor()->file(); }

// Results read "Type.field", for example "Deck.cards", and come out sorted whatever the
// declaration order. The parameter is a plain function pointer, so a lambda passed here cannot
// capture anything.
std::set<std::string> FieldsWhere(bool (*match)(const FieldDescriptor&)) {
  std::set<std::string> names;
  for (const auto* type : SampleMessages::All()) {
    for (int i = 0; i < type->field_count(); ++i) {
      if (match(*type->field(i))) names.insert(type->name() + "." + type->field(i)->name());
    }
  }
  return names;
}

TEST(Schema, SerializedDescriptorHasTheSizeTheServerEmbeds) {
  google::protobuf::FileDescriptorProto proto;
  Schema().CopyTo(&proto);
  // The size moves with most additions and with names of another length, but a rename of equal
  // length leaves it unchanged. The tests below check names, order and types for that reason.
  EXPECT_EQ(proto.ByteSizeLong(), 17245u);
  EXPECT_EQ(proto.name(), "protocol.proto");
  EXPECT_EQ(proto.package(), "Protocol");
  EXPECT_EQ(proto.syntax(), "proto3");
  EXPECT_EQ(proto.dependency_size(), 0);
  EXPECT_FALSE(proto.has_options());
}

// The position of a message in the file is part of what is pinned here. Inserting one ahead of
// ChatLog shifts it from 150 to 151, and inserting one among the records also breaks loops that
// take the first 26 positions for records.
TEST(Schema, RecordsComeFirstInTheirOrderAndChatLogSitsAt150) {
  const std::vector<std::string> records{"GameResource",
                                         "User",
                                         "AccountBind",
                                         "Card",
                                         "Deck",
                                         "Emote",
                                         "SeasonRewardRecord",
                                         "SeasonRecord",
                                         "TotalRecord",
                                         "DailyRecord",
                                         "NormalMissionRecord",
                                         "DailyMissionRecord",
                                         "EventMissionRecord",
                                         "Mail",
                                         "ShopProduct",
                                         "SpecialShopProduct",
                                         "UserLoginData",
                                         "BattleCommand",
                                         "BattleStapData",
                                         "AvatarData",
                                         "FriendInvitation",
                                         "Friend",
                                         "Tuple",
                                         "BattlePlayer",
                                         "BattleInfo",
                                         "RankInfo"};
  // This must stop the test on failure, because the loop below indexes into the file by position
  // and would run past the end of a shorter one.
  ASSERT_EQ(Schema().message_type_count(), 180);
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(Schema().message_type(static_cast<int>(i))->name(), records[i]) << "position " << i;
  }
  EXPECT_EQ(Protocol::ChatLog::descriptor()->index(), 150);
  EXPECT_EQ(Protocol::Mail::descriptor()->index(), 13);
}

TEST(Schema, EnumerationsFollowInOrderWithTheirValues) {
  // The lookups below go up to position 3, so a smaller count has to end the test here.
  ASSERT_EQ(Schema().enum_type_count(), 4);
  // The first three enumerations are compared in full. The maps are keyed by name, so the order of
  // values inside an enumeration does not matter, but a missing, extra or renumbered value does.
  const std::vector<std::pair<std::string, std::map<std::string, int>>> expected{
      {"RankType", {{"Dual", 0}, {"Coop", 1}}},
      {"Store", {{"PlayStore", 0}, {"AppStore", 1}, {"Windows", 2}}},
      {"LootBox",
       {{"Normal1WithPay", 0},
        {"Normal10WithPay", 1},
        {"Premium1WithPay", 10},
        {"Premium10WithPay", 11},
        {"Normal1WithAd", 20},
        {"Premium1WithAd", 21}}},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& type = *Schema().enum_type(static_cast<int>(i));
    EXPECT_EQ(type.name(), expected[i].first);
    std::map<std::string, int> values;
    for (int v = 0; v < type.value_count(); ++v) values[type.value(v)->name()] = type.value(v)->number();
    EXPECT_EQ(values, expected[i].second) << type.name();
  }
  // ResponseCode has 65 values and is checked by samples: the count, the first name, one spelling
  // and the last number. FindValueByNumber gives null for an unassigned number, so losing 103
  // would crash the test instead of failing it.
  const auto& codes = *Schema().enum_type(3);
  EXPECT_EQ(codes.name(), "ResponseCode");
  EXPECT_EQ(codes.value_count(), 65);
  EXPECT_EQ(codes.value(0)->name(), "None");
  EXPECT_EQ(codes.FindValueByNumber(103)->name(), "IAPValidationFailed");
  EXPECT_EQ(codes.value(codes.value_count() - 1)->number(), 4444);
}

TEST(Schema, FieldsAreNumberedOneToNInDeclarationOrder) {
  int empty = 0;
  std::set<std::string> withHighNumbers;
  int highest = 0;
  for (const auto* type : SampleMessages::All()) {
    if (type->field_count() == 0) ++empty;
    for (int i = 0; i < type->field_count(); ++i) {
      // Index 0 must carry number 1, index 1 number 2, and so on, which rules out gaps and
      // reserved numbers. The highest number of a type is therefore also its field count: User,
      // with 26, has 26 fields.
      EXPECT_EQ(type->field(i)->number(), i + 1) << type->field(i)->full_name();
      // This excludes proto3 optional fields as well, because protobuf places each of them in a
      // oneof of its own.
      EXPECT_EQ(type->field(i)->containing_oneof(), nullptr);
      // From 16 upwards the tag of a field takes two bytes on the wire instead of one, so these
      // are the types with larger tags.
      if (type->field(i)->number() >= 16) withHighNumbers.insert(type->name());
      highest = std::max(highest, type->field(i)->number());
    }
    // Map fields are ruled out by this too, since protobuf generates a nested entry type for each.
    EXPECT_EQ(type->nested_type_count(), 0) << type->name();
    EXPECT_EQ(type->enum_type_count(), 0) << type->name();
  }
  // These types encode to zero bytes, so an empty payload is a valid message for them.
  EXPECT_EQ(empty, 47);
  EXPECT_EQ(highest, 26);
  EXPECT_EQ(Protocol::User::descriptor()->FindFieldByNumber(26)->name(), "lastSpecialShopAdResetTime");
  EXPECT_EQ(withHighNumbers, (std::set<std::string>{"User", "GetBattleResultRes", "EnterMainViewRes"}));
}

TEST(Schema, FieldTypesCountAsTheProtocolTableSays) {
  std::map<std::string, int> counts;
  for (const auto* type : SampleMessages::All()) {
    for (int i = 0; i < type->field_count(); ++i) {
      const auto& f = *type->field(i);
      // The key is the wire type, prefixed when repeated: Deck.cards counts under "repeated
      // string". The C++ type would not do, since sfixed32 and int32 share one but encode
      // differently.
      counts[std::string(f.is_repeated() ? "repeated " : "") + f.type_name()]++;
    }
  }
  // The counts add up to 500 fields. A type that is not listed, such as int32, would add a key to
  // the result and fail the comparison even if it occurred once.
  const std::map<std::string, int> expected{{"sfixed32", 224},
                                            {"fixed32", 2},
                                            {"sfixed64", 35},
                                            {"float", 4},
                                            {"bool", 12},
                                            {"enum", 5},
                                            {"string", 114},
                                            {"message", 35},
                                            {"repeated message", 58},
                                            {"repeated string", 7},
                                            {"repeated sfixed32", 4}};
  EXPECT_EQ(counts, expected);
}

// The totals in the previous test would still match if two fields swapped types. Naming the fields
// with rarer types closes that gap, so a change to one of them has to be made in both tests.
TEST(Schema, SpecialFieldTypesStandExactlyWhereTheProtocolPutsThem) {
  using Names = std::set<std::string>;
  EXPECT_EQ(FieldsWhere([](const FieldDescriptor& f) { return f.type() == FieldDescriptor::TYPE_FIXED32; }),
            (Names{"BattleStapData.randState", "EndBattleReq.randState"}));
  EXPECT_EQ(FieldsWhere([](const FieldDescriptor& f) { return f.type() == FieldDescriptor::TYPE_FLOAT; }),
            (Names{"MoveAvatarReq.x", "MoveAvatarReq.y", "AvatarMoveNotify.x", "AvatarMoveNotify.y"}));
  EXPECT_EQ(FieldsWhere([](const FieldDescriptor& f) { return f.type() == FieldDescriptor::TYPE_ENUM; }),
            (Names{"OpenLootBoxReq.type", "OpenLootBoxRes.type", "GetRankListReq.type", "GetRankListRes.type",
                   "PurchaseShopProductReq.store"}));
  // Proto3 packs repeated numbers by default, and strings and messages cannot be packed. The four
  // names are thus the four "repeated sfixed32" fields counted above.
  EXPECT_EQ(FieldsWhere([](const FieldDescriptor& f) { return f.is_packed(); }),
            (Names{"User.preferredCards", "EventMissionRecord.completedMissionIds", "SetPreferredCardsReq.cards",
                   "SetPreferredCardsRes.cards"}));
  EXPECT_EQ(
      FieldsWhere([](const FieldDescriptor& f) { return f.is_repeated() && f.type() == FieldDescriptor::TYPE_STRING; }),
      (Names{"Deck.cards", "LoginRes.notices", "ReportCorruptBattleReq.logs", "NoticeChangeNotify.notices",
             "CheatReq.args", "GetBattleLogListRes.logs", "GetBattleLogRes.logs"}));
  // TYPE_ENUM does not say which enumeration a field uses. Comparing pointers is enough to settle
  // it, as each enumeration has a single descriptor in the generated pool.
  EXPECT_EQ(Protocol::OpenLootBoxReq::descriptor()->field(0)->enum_type(), Protocol::LootBox_descriptor());
  EXPECT_EQ(Protocol::GetRankListRes::descriptor()->field(0)->enum_type(), Protocol::RankType_descriptor());
  EXPECT_EQ(Protocol::PurchaseShopProductReq::descriptor()->field(0)->enum_type(), Protocol::Store_descriptor());
}

// The lookups need the exact spelling, so correcting one of these names in the schema turns its
// result into null. Enumeration values can be looked up on the file because protobuf scopes them
// beside their enumeration, not inside it.
TEST(Schema, MisspelledNamesStayAsTheServerSpellsThem) {
  EXPECT_NE(Schema().FindMessageTypeByName("BattleStapData"), nullptr);
  EXPECT_NE(Schema().FindMessageTypeByName("GetMaliListRes"), nullptr);
  EXPECT_NE(Protocol::UpgradeCardReq::descriptor()->FindFieldByName("carId"), nullptr);
  EXPECT_NE(Protocol::SeasonRecord::descriptor()->FindFieldByName("endRewardsReceived"), nullptr);
  EXPECT_NE(Schema().FindEnumValueByName("DupliatedName"), nullptr);
}

}  // namespace
