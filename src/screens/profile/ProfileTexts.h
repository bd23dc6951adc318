#pragma once

#include <string>

// Texts the player screens share.
class ProfileTexts {
 public:
  // "Rank {0}" for a ranked player, the outside-rank text for rank 0 or less.
  static std::string Rank(int rank);
};
