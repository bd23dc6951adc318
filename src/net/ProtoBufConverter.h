#pragma once

#include <google/protobuf/repeated_field.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/AccountBind.h"
#include "foundation/core/BattleCommand.h"
#include "foundation/core/BattleInfo.h"
#include "foundation/core/BattlePlayerInfo.h"
#include "foundation/core/BattleStepData.h"
#include "foundation/core/Card.h"
#include "foundation/core/DailyRecord.h"
#include "foundation/core/Deck.h"
#include "foundation/core/Emote.h"
#include "foundation/core/EventMissionRecord.h"
#include "foundation/core/GameResource.h"
#include "foundation/core/Mail.h"
#include "foundation/core/MissionRecords.h"
#include "foundation/core/SeasonRecord.h"
#include "foundation/core/SeasonRewardRecord.h"
#include "foundation/core/ShopProduct.h"
#include "foundation/core/SpecialShopProduct.h"
#include "foundation/core/TotalRecord.h"
#include "foundation/core/User.h"
#include "protocol.pb.h"

// An embedded record that the message must carry is absent.
class MissingRecordError : public std::runtime_error {
 public:
  explicit MissingRecordError(std::string field);

  // "Message.field" of the absent record.
  const std::string& Field() const { return _field; }

 private:
  std::string _field;
};

// The one place where wire records become Core records, and the battle's step data becomes the
// wire record again. Pure functions: every result owns new lists; values are copied unchecked.
class ProtoBufConverter {
 public:
  static Core::User Convert(const Protocol::User& source);
  static Core::Card Convert(const Protocol::Card& source);
  static Core::Deck Convert(const Protocol::Deck& source);
  static Core::AccountBind Convert(const Protocol::AccountBind& source);
  static Core::SeasonRecord Convert(const Protocol::SeasonRecord& source);
  static Core::SeasonRewardRecord Convert(const Protocol::SeasonRewardRecord& source);
  static Core::NormalMissionRecord Convert(const Protocol::NormalMissionRecord& source);
  static Core::DailyMissionRecord Convert(const Protocol::DailyMissionRecord& source);
  static Core::EventMissionRecord Convert(const Protocol::EventMissionRecord& source);
  static Core::DailyRecord Convert(const Protocol::DailyRecord& source);
  static Core::TotalRecord Convert(const Protocol::TotalRecord& source);
  static Core::Emote Convert(const Protocol::Emote& source);
  static Core::Mail Convert(const Protocol::Mail& source);
  static Core::GameResource Convert(const Protocol::GameResource& source);
  static Core::ShopProduct Convert(const Protocol::ShopProduct& source);
  static Core::SpecialShopProduct Convert(const Protocol::SpecialShopProduct& source);
  static Core::BattleCommand Convert(const Protocol::BattleCommand& source);
  static Core::BattleStepData Convert(const Protocol::BattleStapData& source);
  static Core::BattleInfo Convert(const Protocol::BattleInfo& source);
  static Core::BattlePlayerInfo Convert(const Protocol::BattlePlayer& source);

  // Back to the wire, for the step exchange.
  static Protocol::BattleStapData Convert(const Core::BattleStepData& source);
  static Protocol::BattleCommand Convert(const Core::BattleCommand& source);

  // An embedded record the caller needs: proto3 reads an absent one as all defaults, so presence
  // is checked here and an absent record fails with MissingRecordError naming `field`.
  //   Convert(Required(data.has_user(), data.user(), "UserLoginData.user"))
  template <class T>
  static const T& Required(bool present, const T& record, std::string_view field) {
    if (!present) throw MissingRecordError(std::string(field));
    return record;
  }

  // Every element of a repeated record field converted, in wire order.
  template <class T>
  static auto ConvertAll(const google::protobuf::RepeatedPtrField<T>& source) {
    std::vector<decltype(Convert(std::declval<const T&>()))> result;
    result.reserve(static_cast<std::size_t>(source.size()));
    for (const T& item : source) result.push_back(Convert(item));
    return result;
  }

  // Plain copies of repeated fields, in wire order.
  template <class T>
  static std::vector<T> ToList(const google::protobuf::RepeatedField<T>& source) {
    return std::vector<T>(source.begin(), source.end());
  }
  template <class T>
  static std::vector<T> ToList(const google::protobuf::RepeatedPtrField<T>& source) {
    return std::vector<T>(source.begin(), source.end());
  }
  template <class Field>
  static auto ToArray(const Field& source) {
    return ToList(source);
  }
};
