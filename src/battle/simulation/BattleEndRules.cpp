/*
 * Turns events from the battle's bus into one end of battle and into the score of cleared waves.
 * The handlers for time over and damage just pick a winner and raise battleEnded; the object hears
 * that event itself, and there sets the state to Done and sends the report. Done is the shared
 * guard: once it is set, later time-over, damage and end events change nothing here, while wave
 * scores are still added.
 */
#include "battle/simulation/BattleEndRules.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/World.h"

namespace {

constexpr std::int64_t kWaitingIndicatorDelay = 200;  // ms

}  // namespace

BattleEndRules::BattleEndRules(BattleContext& context, EndHandler onEnded)
    : _context(context), _onEnded(std::move(onEnded)) {
  EventBus& events = context.Events();
  _subscriptions.Add(events.timeOvered.Subscribe([this] { OnTimeOvered(); }));
  _subscriptions.Add(events.damaged.Subscribe([this](const DamagedEventData& data) { OnDamaged(data); }));
  _subscriptions.Add(events.battleEnded.Subscribe([this](int winner) { OnBattleEnded(winner); }));
  _subscriptions.Add(events.waveEnded.Subscribe([this](const WaveEndEventData& data) { OnWaveEnded(data); }));
}

bool BattleEndRules::IsDone() const { return _context.GetBattle().State() == BattleState::Done; }

bool BattleEndRules::ShowsWaitingIndicator() const {
  const Battle& battle = _context.GetBattle();
  // The comparison is strict: a wait of exactly 200 does not show it yet.
  return battle.State() == BattleState::Playing && battle.ElapsedFromSynchronizeStarTime() > kWaitingIndicatorDelay;
}

void BattleEndRules::OnTimeOvered() {
  if (IsDone()) return;
  const Battle& battle = _context.GetBattle();
  const int red = battle.GetHp(TeamType::Red);
  const int blue = battle.GetHp(TeamType::Blue);
  // Red 300 and Blue 120 give Red; 200 each gives NoWinner.
  const int winner = blue < red ? static_cast<int>(TeamType::Red) : red < blue ? static_cast<int>(TeamType::Blue) : NoWinner;
  _context.Events().battleEnded.Raise(winner);
}

void BattleEndRules::OnDamaged(const DamagedEventData& data) {
  if (data.amt == 0 || IsDone()) return;
  const ecs::World& world = _context.EntityWorld();
  if (!world.Has<ParameterComponent>(data.target)) return;
  const ParameterComponent target = world.Get<ParameterComponent>(data.target);
  // A nexus at exactly 0 has fallen.
  if (target.unitType != UnitType::Nexus || target.hp > 0) return;
  // The waves' nexus falls once per wave; the wave change handles it.
  if (_context.GetBattle().Type() == BattleType::Coop && target.team == TeamType::Blue) return;
  const TeamType winner = target.team == TeamType::Red ? TeamType::Blue : TeamType::Red;
  _context.Events().battleEnded.Raise(static_cast<int>(winner));
}

void BattleEndRules::OnBattleEnded(int winner) {
  if (IsDone()) return;
  Battle& battle = _context.GetBattle();
  // Set before the handler runs, so a battleEnded raised from inside it stops at the check above.
  battle.SetState(BattleState::Done);
  if (_onEnded) {
    // Filled by position, in the order of BattleEndReport's fields.
    _onEnded({winner, battle.Wave(), battle.RandomState(), _context.TickToTime(battle.Tick()), battle.Score()});
  }
}

void BattleEndRules::OnWaveEnded(const WaveEndEventData& data) {
  const CoopBalanceData& coop = _context.Balance().Data().coop;
  // A bonus score of 60 and a time of 42.3 give 18; a time of 75 gives -15, which the max below
  // turns into 0.
  const float bonus = std::ceil(static_cast<float>(coop.waveClearTimeBonusScore) - data.time);
  Battle& battle = _context.GetBattle();
  battle.SetScore(battle.Score() + coop.waveClearScore + std::max(0, static_cast<int>(bonus)));
}
