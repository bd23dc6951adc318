#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "foundation/core/HashCode.h"

namespace Core {

// The metadata of a battle-result mail.
struct BattleResultMailMetaData {
  std::string type;  // the battle type's name
  std::int64_t created = 0;
  bool isWin = false;
  int incLp = 0;
  int incTrophy = 0;
  int score = 0;

  bool operator==(const BattleResultMailMetaData&) const = default;
  int GetHashCode() const { return HashCode::Combine(type, created, isWin, incLp, incTrophy, score); }
};

// The metadata of a season-end reward mail.
struct SeasonEndRewardMailMetaData {
  int totalRank = 0;
  int rank = 0;
  int tier = 0;
  int rankPercentile = 0;

  bool operator==(const SeasonEndRewardMailMetaData&) const = default;
  int GetHashCode() const { return HashCode::Combine(totalRank, rank, tier, rankPercentile); }
};

void from_json(const nlohmann::json& json, BattleResultMailMetaData& out);
void from_json(const nlohmann::json& json, SeasonEndRewardMailMetaData& out);

}  // namespace Core
