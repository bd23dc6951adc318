#pragma once

#include <cstdint>
#include <functional>

#include "foundation/events/GameEvent.h"

class BattleContext;
struct DamagedEventData;
struct WaveEndEventData;

// What the end of a battle reports to the server.
struct BattleEndReport {
  int winner = 0;  // the winning team; 3 when nobody won
  int wave = 0;
  std::uint32_t randomState = 0;
  int playTime = 0;  // whole seconds, rounded up
  int score = 0;
};

// The battle screen's rules for the end of a battle, in a class of their own so that headless
// battles end by the same code: time over (the healthier nexus wins, equal is a draw), a fallen
// nexus (but the waves' nexus of a cooperative battle, whose fall starts the next wave), the end
// itself (once: the state becomes Done, which stops the ticks, and the end is reported) and the
// score of each cleared wave.
class BattleEndRules {
 public:
  // The team number that battleEnded carries when nobody won.
  static constexpr int NoWinner = 3;

  using EndHandler = std::function<void(const BattleEndReport&)>;

  // Listens to the context's bus until destroyed; `onEnded` sends the report.
  BattleEndRules(BattleContext& context, EndHandler onEnded);
  BattleEndRules(const BattleEndRules&) = delete;
  BattleEndRules& operator=(const BattleEndRules&) = delete;

  // While playing, a wait for step data longer than 200 ms shows the waiting indicator.
  bool ShowsWaitingIndicator() const;

 private:
  void OnTimeOvered();
  void OnDamaged(const DamagedEventData& data);
  void OnBattleEnded(int winner);
  void OnWaveEnded(const WaveEndEventData& data);
  bool IsDone() const;

  BattleContext& _context;
  EndHandler _onEnded;
  EventSubscriptions _subscriptions;
};
