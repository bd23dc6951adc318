#pragma once

#include "foundation/core/HashCode.h"

// A card in a battle hand. It travels in card events and becomes a battle command, so it lives
// below the simulation.
struct BattleCard {
  int playerNo = 0;
  int id = 0;  // the card's id within its owner's hand
  int type = 0;
  int level = 0;
  int stack = 0;  // spell stack; 0 for heroes

  static const BattleCard Null;

  bool operator==(const BattleCard&) const = default;
  int GetHashCode() const { return Core::HashCode::Combine(playerNo, id, type, level, stack); }
};

inline const BattleCard BattleCard::Null{};
