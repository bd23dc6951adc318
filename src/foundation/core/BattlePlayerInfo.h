#pragma once

#include <string>

#include "foundation/BattleTypes.h"
#include "foundation/balance/SharedList.h"
#include "foundation/balance/Tuple.h"
#include "foundation/core/HashCode.h"
#include "foundation/core/Schema.h"

namespace Core {

// One player of a battle as matchmaking describes it.
struct BattlePlayerInfo {
  std::string userId;
  std::string name;
  int avatar = 0;
  int tier = 0;
  int lp = 0;
  TeamType team = TeamType::Red;
  SharedList<Tuple> cards;  // the deck: x = card type, y = card level
  bool isBot = false;

  static const BattlePlayerInfo Null;
  static constexpr FieldSchema SchemaFields[] = {{"isBot", Mark::Opt}};

  bool operator==(const BattlePlayerInfo&) const = default;
  int GetHashCode() const { return HashCode::Combine(userId, name, avatar, tier, lp, team, cards, isBot); }
};

inline const BattlePlayerInfo BattlePlayerInfo::Null{};

}  // namespace Core
