#pragma once

#include <string>

#include "foundation/BattleTypes.h"
#include "foundation/balance/SharedList.h"
#include "foundation/core/BattlePlayerInfo.h"
#include "foundation/core/HashCode.h"

namespace Core {

// The battle as matchmaking describes it. A player's index in `players` is its player number.
struct BattleInfo {
  std::string type;  // the BattleType's name, such as "Dual" or "Coop"
  std::string id;
  bool custom = false;  // between invited players
  int randSeed = 0;
  bool single = false;  // the client loops its own step data back
  SharedList<BattlePlayerInfo> players;

  // The highest tier among the players; -1 when there are none.
  int GetHighTier() const;
  // The index of the first player with that user id; -1 when the list is absent. Fails with
  // std::invalid_argument "<userId> is not player." when no player has it.
  int GetPlayerNo(const std::string& userId) const;
  // TeamType::None when no player has that id.
  TeamType GetTeam(const std::string& userId) const;
  // TeamType::None for a number outside the list.
  TeamType GetTeamByPlayerNo(int playerNo) const;

  bool operator==(const BattleInfo&) const = default;
  int GetHashCode() const { return HashCode::Combine(type, id, custom, randSeed, single, players); }
};

}  // namespace Core
