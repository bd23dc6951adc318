#pragma once

#include <cstdint>
#include <string>

#include "foundation/balance/SharedList.h"
#include "foundation/core/GameResource.h"
#include "foundation/core/HashCode.h"
#include "foundation/core/Schema.h"

enum class MailCategory : int { Default = 0, Notice = 1, Product = 2, SeasonEndReward = 3, BattleResult = 4 };

namespace Core {

// One mail. The shown title and body are formed from the category (LocalizationUtils).
struct Mail {
  std::string _id;
  std::string userId;  // receiver
  std::string senderId;
  std::string noticeId;  // the notice the mail belongs to
  MailCategory category = MailCategory::Default;
  std::string senderName;
  std::string title;
  std::string message;
  std::string metaData;  // JSON of BattleResultMailMetaData or SeasonEndRewardMailMetaData
  std::int64_t created = 0;
  std::int64_t expireTime = 0;
  std::int64_t read = 0;  // time read; 0 while unread
  SharedList<GameResource> attachments;

  static constexpr FieldSchema SchemaFields[] = {
      {"_id", Mark::Id | Mark::Opt}, {"userId", Mark::Id},         {"senderId", Mark::Id},
      {"noticeId", Mark::Id | Mark::Opt}, {"metaData", Mark::Opt}, {"created", Mark::Date},
      {"expireTime", Mark::Date},    {"read", Mark::Opt | Mark::Date}, {"attachments", Mark::Opt},
  };

  bool operator==(const Mail&) const = default;
  int GetHashCode() const {
    return HashCode::Combine(_id, userId, senderId, noticeId, category, senderName, title, message, metaData,
                             created, expireTime, read, attachments);
  }
};

}  // namespace Core
