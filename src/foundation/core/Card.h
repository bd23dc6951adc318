#pragma once

#include <string>

#include "foundation/core/HashCode.h"
#include "foundation/core/Schema.h"

namespace Core {

// One card the player owns.
struct Card {
  std::string _id;
  std::string userId;
  int type = 0;  // card type of the balance data
  int level = 0;
  int exp = 0;

  static const Card Null;
  static constexpr FieldSchema SchemaFields[] = {{"_id", Mark::Opt}, {"userId", Mark::Id}};

  bool operator==(const Card&) const = default;
  int GetHashCode() const { return HashCode::Combine(_id, userId, type, level, exp); }
};

inline const Card Card::Null{};

}  // namespace Core
