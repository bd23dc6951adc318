#include "foundation/core/BattleCommand.h"

#include <atomic>

namespace Core {

namespace {
// Process-wide. Atomic because tests may run the battles of two clients on two threads.
std::atomic<int> idSeed{0};
}  // namespace

BattleCommand BattleCommand::Create(int tick, const BattleCard& card, int delayTicks) {
  BattleCommand command;
  command.id = idSeed.fetch_add(1, std::memory_order_relaxed) + 1;
  command.playerNo = card.playerNo;
  command.type = card.type;
  command.level = card.level;
  command.stack = card.stack;
  command.tick = tick + delayTicks;
  return command;
}

int BattleCommand::IdSeed() { return idSeed.load(std::memory_order_relaxed); }

}  // namespace Core
