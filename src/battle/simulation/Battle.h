#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "battle/simulation/BattleRandom.h"
#include "battle/simulation/ObservableValue.h"
#include "foundation/BattleCard.h"
#include "foundation/BattleTypes.h"
#include "foundation/balance/SharedList.h"
#include "foundation/balance/Tuple.h"
#include "foundation/core/BattleCommand.h"
#include "foundation/core/BattleInfo.h"

class BattleContext;

// The battle-wide state: the bound battle information, the local player's number, the ticks, the
// battle random generator, the commands issued since the last step exchange, the cooperative wave
// and score, the card-replacement counters and the battle state. Its context owns it; every battle
// binds it afresh.
class Battle {
 public:
  // The largest battle: two players and, in a cooperative battle, the wave side (player 2).
  static constexpr int MaxPlayers = 3;
  static constexpr int TeamCount = 2;

  explicit Battle(BattleContext& context);
  Battle(const Battle&) = delete;
  Battle& operator=(const Battle&) = delete;

  // The battle of the app's current context (BattleContext::Current).
  static Battle& Instance();

  BattleContext& Context() const { return _context; }

  // Resets everything, then takes the battle information: seeds the generator, finds the local
  // player and fills the names and avatars. Throws, leaving the battle reset and unbound, when the
  // local user is not among the players.
  void Bind(const Core::BattleInfo& info);

  // ---- state ----
  BattleState State() const { return _state; }
  // Playing also sets StartTime to the server time now + 1000 ms.
  void SetState(BattleState state);
  std::int64_t StartTime() const { return _startTime; }
  void SetStartTime(std::int64_t time) { _startTime = time; }
  int Tick() const { return _tick; }
  void SetTick(int tick) { _tick = tick; }
  int EndTick() const { return _endTick; }
  void SetEndTick(int tick) { _endTick = tick; }
  int FeverStartTick() const { return _feverStartTick; }
  void SetFeverStartTick(int tick) { _feverStartTick = tick; }
  int Wave() const { return _wave; }
  // Also sets WaveStartTick to Tick, whether or not the wave changes.
  void SetWave(int wave);
  int WaveStartTick() const { return _waveStartTick; }
  int Score() const { return _score; }
  // Raises scoreChanged.
  void SetScore(int score);
  int IdSeed() const { return _idSeed; }
  void SetIdSeed(int seed) { _idSeed = seed; }
  bool Corrupted() const { return _corrupted; }
  void SetCorrupted(bool corrupted) { _corrupted = corrupted; }
  int ControlPlayerNo() const { return _controlPlayerNo; }
  void SetControlPlayerNo(int playerNo) { _controlPlayerNo = playerNo; }

  bool IsSynchronizing() const { return _isSynchronizing; }
  // Only a change counts; a change to true starts the wait's clock.
  void SetIsSynchronizing(bool synchronizing);
  // Milliseconds waited so far while synchronizing, otherwise 0.
  std::int64_t ElapsedFromSynchronizeStarTime() const;

  int ReplaceCardCount() const { return _replaceCardCount; }
  int LastReplaceCardTick() const { return _lastReplaceCardTick; }
  void IncReplaceCardCount();
  const std::vector<int>& UseCards() const { return _useCards; }
  std::vector<int>& UseCards() { return _useCards; }

  // Queues the command for `card`, due one second of ticks from now, with the context's next id.
  void AddCommand(const BattleCard& card);
  const std::deque<Core::BattleCommand>& CommandQueue() const { return _commandQueue; }
  std::deque<Core::BattleCommand>& CommandQueue() { return _commandQueue; }

  // ---- random generator ----
  std::int32_t NextInt(std::int32_t min, std::int32_t max) { return _random.NextInt(min, max); }
  float NextFloat(float min, float max) { return _random.NextFloat(min, max); }
  std::uint32_t RandomState() const { return _random.State(); }
  // For the rules that step the generator without using the value.
  BattleRandom& Random() { return _random; }

  // ---- battle information ----
  const Core::BattleInfo& Info() const { return _battleInfo; }
  const std::string& BattleId() const { return _battleInfo.id; }
  // The type text parsed by name; None when it is empty or no type's name.
  BattleType Type() const;
  bool IsSingle() const { return _battleInfo.single; }
  void SetIsSingle(bool single) { _battleInfo.single = single; }
  int RandomSeed() const { return _battleInfo.randSeed; }
  const SharedList<Core::BattlePlayerInfo>& Players() const { return _battleInfo.players; }

  TeamType MyTeam() const { return _battleInfo.GetTeamByPlayerNo(_controlPlayerNo); }
  int GetPlayerNo(const std::string& userId) const { return _battleInfo.GetPlayerNo(userId); }
  TeamType GetTeam(const std::string& userId) const { return _battleInfo.GetTeam(userId); }
  int GetHighTier() const { return _battleInfo.GetHighTier(); }
  bool ExistsPlayer(const std::string& userId) const;
  // The user id of the team's first player; none when the team has no player.
  std::optional<std::string> GetUserId(TeamType team) const;
  // The player's deck as (type, level) pairs; throws std::out_of_range outside the players.
  SharedList<Tuple> GetCards(int playerNo) const;
  // Empty text or 0 for a number at or past the player count; a negative number throws.
  std::string GetPlayerUserId(int playerNo) const;
  std::string GetPlayerName(int playerNo) const;
  int GetPlayerAvatar(int playerNo) const;
  int GetPlayerTier(int playerNo) const;

  // Where a team stands on the screen, and the team standing on a side. In Dual battles the local
  // user's team is on the left.
  SideType GetSide(TeamType team) const;
  TeamType GetTeam(SideType side) const;

  // ---- presentation feeds; indexes outside them throw std::out_of_range ----
  int GetPlayerEnergy(int playerNo) const { return _energies.at(Index(playerNo)).Value(); }
  void SetPlayerEnergy(int playerNo, int energy) { _energies.at(Index(playerNo)).SetValue(energy); }
  // Nexus hit points by team (0 Red, 1 Blue).
  int GetHp(TeamType team) const { return _hps.at(Index(static_cast<int>(team))).Value(); }
  void SetHp(TeamType team, int hp) { _hps.at(Index(static_cast<int>(team))).SetValue(hp); }
  ObservableValue<std::string>& Name(int playerNo) { return _names.at(Index(playerNo)); }
  ObservableValue<int>& Avatar(int playerNo) { return _avatars.at(Index(playerNo)); }
  ObservableValue<int>& Energy(int playerNo) { return _energies.at(Index(playerNo)); }
  ObservableValue<int>& Hp(TeamType team) { return _hps.at(Index(static_cast<int>(team))); }

 private:
  const Core::BattlePlayerInfo* FindPlayer(int playerNo) const;
  // A negative index wraps to a huge one, so at() rejects it.
  static std::size_t Index(int i) { return static_cast<std::size_t>(static_cast<unsigned>(i)); }
  std::int64_t ServerTime() const;
  void Reset();

  BattleContext& _context;

  std::array<ObservableValue<std::string>, MaxPlayers> _names;
  std::array<ObservableValue<int>, MaxPlayers> _avatars;
  std::array<ObservableValue<int>, MaxPlayers> _energies;
  std::array<ObservableValue<int>, TeamCount> _hps;
  int _idSeed = 0;
  std::int64_t _startTime = 0;
  BattleState _state = BattleState::None;
  int _controlPlayerNo = -1;
  Core::BattleInfo _battleInfo;
  int _tick = 0;
  int _endTick = 0;
  int _feverStartTick = 0;
  int _wave = 0;
  int _waveStartTick = 0;
  int _score = 0;
  BattleRandom _random;
  bool _corrupted = false;
  std::int64_t _synchronizeStartTime = 0;
  bool _isSynchronizing = false;
  int _replaceCardCount = 0;
  int _lastReplaceCardTick = 0;
  std::vector<int> _useCards;
  std::deque<Core::BattleCommand> _commandQueue;
};
