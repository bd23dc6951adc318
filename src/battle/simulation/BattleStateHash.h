#pragma once

#include <cstdint>

class BattleContext;

// A fingerprint of everything the simulation decides, for tests: the clients of one battle agree on
// it at every tick, in one process or across processes and compilers. It covers the battle's tick,
// random state, wave and minion id seed, the number of simulation entities and, in creation order,
// every simulation component, tag and buffer with entity handles as creation ranks. Left out is
// what is only this client's: hands, decks, energy and the bot's state, request signals, status
// effect ids, frame time, and what the presentation writes for itself. In a Dual battle each client
// sees its own team on the left, so sides, facings and x positions are taken as seen with Red on
// the left (mirrored about the two nexus). Never sent on the wire.
class BattleStateHash {
 public:
  static std::uint64_t Compute(BattleContext& context);
};
