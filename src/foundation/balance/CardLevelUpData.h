#pragma once

#include <cstdint>

// One step of a level-up table: what the next level of a card costs.
struct CardLevelUpData {
  int exp = 0;   // card experience needed
  int cost = 0;  // gold

  static const CardLevelUpData Null;

  bool operator==(const CardLevelUpData&) const = default;
  bool Equals(const CardLevelUpData& other) const { return *this == other; }
  int GetHashCode() const {
    return static_cast<int>(static_cast<std::uint32_t>(cost) ^ (static_cast<std::uint32_t>(exp) * 397u));
  }
};
