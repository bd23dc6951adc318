#pragma once

#include <cstdint>

#include "foundation/core/HashCode.h"

enum class SeasonRewardCategory : int { Free = 0, Premium = 1 };

namespace Core {

// A season reward the player took.
struct SeasonRewardRecord {
  int category = 0;  // SeasonRewardCategory
  int level = 0;
  std::int64_t time = 0;  // when taken

  bool operator==(const SeasonRewardRecord&) const = default;
  int GetHashCode() const { return HashCode::Combine(category, level, time); }
};

}  // namespace Core
