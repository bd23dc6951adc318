/*
 * Answers questions about a battle's players by scanning the shared list in order, so the first
 * match wins.
 */
#include "foundation/core/BattleInfo.h"

#include <algorithm>
#include <stdexcept>

namespace Core {

int BattleInfo::GetHighTier() const {
  int high = -1;
  for (const BattlePlayerInfo& player : players) high = std::max(high, player.tier);
  return high;
}

int BattleInfo::GetPlayerNo(const std::string& userId) const {
  // An absent list also reads as empty, so without this test it would end in the throw below, as a
  // present but empty list does.
  if (players.IsAbsent()) return -1;
  for (std::size_t i = 0; i < players.size(); ++i) {
    if (players[i].userId == userId) return static_cast<int>(i);
  }
  throw std::invalid_argument(userId + " is not player.");
}

TeamType BattleInfo::GetTeam(const std::string& userId) const {
  for (const BattlePlayerInfo& player : players) {
    if (player.userId == userId) return player.team;
  }
  return TeamType::None;
}

TeamType BattleInfo::GetTeamByPlayerNo(int playerNo) const {
  // Checked first because the list's operator[] throws for an index outside it.
  if (playerNo < 0 || static_cast<std::size_t>(playerNo) >= players.size()) return TeamType::None;
  return players[static_cast<std::size_t>(playerNo)].team;
}

}  // namespace Core
