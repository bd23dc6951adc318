#pragma once

#include "foundation/BattleCard.h"
#include "foundation/core/HashCode.h"

namespace Core {

// One card use, applied by every client of the battle at `tick`.
struct BattleCommand {
  int playerNo = 0;
  int id = 0;  // command id, unique within this client's process
  int type = 0;
  int level = 0;
  int stack = 0;
  int tick = 0;

  // A command for `card` made at battle tick `tick`, due `delayTicks` later (the battle passes one
  // second of battle time in ticks). Takes the next command id; the first is 1.
  static BattleCommand Create(int tick, const BattleCard& card, int delayTicks);

  // The last command id handed out. It is never reset, so ids grow across battles.
  static int IdSeed();

  bool operator==(const BattleCommand&) const = default;
  int GetHashCode() const { return HashCode::Combine(playerNo, id, type, level, stack, tick); }
};

}  // namespace Core
