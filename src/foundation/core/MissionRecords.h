#pragma once

#include <string>

#include "foundation/core/HashCode.h"
#include "foundation/core/Schema.h"

namespace Core {

// A normal mission the player completed.
struct NormalMissionRecord {
  std::string userId;
  int id = 0;

  static constexpr FieldSchema SchemaFields[] = {{"userId", Mark::Id}};

  bool operator==(const NormalMissionRecord&) const = default;
  int GetHashCode() const { return HashCode::Combine(userId, id); }
};

// A daily mission the player completed.
struct DailyMissionRecord {
  std::string userId;
  int id = 0;

  static constexpr FieldSchema SchemaFields[] = {{"userId", Mark::Id}};

  bool operator==(const DailyMissionRecord&) const = default;
  int GetHashCode() const { return HashCode::Combine(userId, id); }
};

}  // namespace Core
