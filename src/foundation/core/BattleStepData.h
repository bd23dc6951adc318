#pragma once

#include <cstdint>
#include <string>

#include "foundation/core/BattleCommand.h"
#include "foundation/balance/SharedList.h"
#include "foundation/core/HashCode.h"

namespace Core {

// One player's data for one lockstep step: its commands and the fingerprint (tick, random state).
struct BattleStepData {
  std::string id;  // the sender's user id; takes no part in equality
  int step = 0;
  int tick = 0;
  std::uint32_t randState = 0;
  SharedList<BattleCommand> cmds;

  static const BattleStepData Null;

  bool operator==(const BattleStepData& other) const {
    return step == other.step && tick == other.tick && randState == other.randState && cmds == other.cmds;
  }
  int GetHashCode() const { return HashCode::Combine(step, tick, randState, cmds); }
};

inline const BattleStepData BattleStepData::Null{};

}  // namespace Core
