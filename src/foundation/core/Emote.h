#pragma once

#include <cstdint>
#include <string>

#include "foundation/core/HashCode.h"
#include "foundation/core/Schema.h"

namespace Core {

// An emote the player owns.
struct Emote {
  std::string userId;
  int type = 0;  // emote number
  std::int64_t created = 0;

  static constexpr FieldSchema SchemaFields[] = {{"created", Mark::Date}};

  bool operator==(const Emote&) const = default;
  int GetHashCode() const { return HashCode::Combine(userId, type, created); }
};

}  // namespace Core
