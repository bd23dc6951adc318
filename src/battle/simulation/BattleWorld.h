#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/simulation/BattleData.h"
#include "battle/simulation/GameSettings.h"
#include "foundation/core/BattleStepData.h"
#include "foundation/events/GameEvent.h"
#include "platform/core/Random.h"
#include "platform/ecs/EntityLink.h"

class BattleContext;
class BattlePrompts;
class UnitViews;

// One battle's world: its set-up from the bound Battle (teams, players, nexus, lanes, spawn points,
// the shove list and the cooperative minion schedule) and its lockstep exchange with the server.
// The battle screen makes one when it opens and shuts it down when it closes.
//
// Lockstep: every syncIntervalTick ticks the client sends its step data (its queued commands and
// the fingerprint: tick and random state); one interval later it waits until it holds the step data
// of two senders, compares their fingerprints and applies all commands ordered by tick, id and
// player number. A single battle loops its own step data back instead.
//
// Step data and commands from the server are another client's input. Step data of a sender that
// is not a player of the battle is dropped; a command is dropped, on every client alike, when its
// player number is not its sender's, its card is unknown or neither a hero nor a spell, its level
// or stack is out of range, or its tick is already past when its step is applied or later than a
// second after the tick its step was built at.
class BattleWorld : public std::enable_shared_from_this<BattleWorld> {
 public:
  struct Setup {
    std::shared_ptr<const BattleData> data = nullptr;     // required: the layout and unit timings
    std::shared_ptr<UnitViews> views = nullptr;           // null: headless stand-ins
    std::shared_ptr<BattlePrompts> prompts = nullptr;     // null: nothing is shown
    std::optional<std::uint64_t> handSeed = std::nullopt;  // hands and the bot; none: from the system
  };

  // How often the alive check runs, in milliseconds of server time.
  static constexpr std::int64_t AliveInterval = 1000;

  // Throws std::invalid_argument without battle data.
  static std::shared_ptr<BattleWorld> Create(BattleContext& context, Setup setup);
  ~BattleWorld();
  BattleWorld(const BattleWorld&) = delete;
  BattleWorld& operator=(const BattleWorld&) = delete;

  // Builds the battle world. Failures propagate: the screen shuts the world down and shows its
  // fatal-error message.
  void Initialize();
  // Ends the battle entity and the alive check. The other entities go with the view change.
  void Shutdown();

  // ---- lockstep ----
  // Called before each tick; false: the tick must not run now.
  bool Advance();
  // Step data pushed by the server (or looped back in a single battle).
  void AddStepData(const Core::BattleStepData& data);
  // Resends the own step data the server has not acknowledged (after a reconnect).
  void RetrySynchronize();
  bool CanAdvanceStep() const;
  void CheckAndReportCorrupt();
  bool AdvanceStep();
  void Synchronize();

  // Runs the alive check whenever AliveInterval has passed since the last one; once per frame.
  void UpdateAliveTimer();
  // The keep-alive, and the switch to a single battle after the peer was silent too long.
  void CheckAlive();

  int Step() const { return _step; }
  int SyncTick() const { return _syncTick; }
  int StepIncTick() const { return _stepIncTick; }
  int CurrentStepDataCount() const { return static_cast<int>(_currentStepDatas.size()); }
  int NextStepDataCount() const { return static_cast<int>(_nextStepDatas.size()); }
  const std::vector<Core::BattleStepData>& SyncStepData() const { return _syncStepData; }

  // ---- what the tick uses ----
  BattleContext& Context() const { return _context; }
  // The battle entity; null before Initialize and after Shutdown.
  ecs::Entity Entity() const { return _goEntity.LinkedEntity(); }
  const BattleData& Data() const { return *_data; }
  GameSettings& Settings() { return _settings; }
  const GameSettings& Settings() const { return _settings; }
  UnitViews& Views() const { return *_views; }
  BattlePrompts* Prompts() const { return _prompts.get(); }
  // The general generator of this battle's hands, deck trimming and bot: never synchronised.
  eng::Random& HandRandom() { return _handRandom; }

  // ---- failure ----
  // A failed tick or step ends the battle: no further tick runs. The first failure is kept, raised
  // on `failed` and shown; later ones change nothing.
  void Fail(const std::string& reason);
  bool Failed() const { return _failed; }
  const std::string& FailureReason() const { return _failureReason; }
  GameEvent<std::string> failed{"battleFailed"};

 private:
  BattleWorld(BattleContext& context, Setup setup);

  void SendStepData(const Core::BattleStepData& data);
  bool OnSynchronizeError(int code);
  void OnSwitchedToSingle();
  void ShowTokenNotFound();
  void Store(const Core::BattleStepData& data);
  void ApplyCommand(const Core::BattleCommand& command);
  // Whether every client keeps the command; see the class comment. A sender of -1 may command for
  // any player.
  bool IsValidCommand(const Core::BattleCommand& command, int senderPlayerNo) const;
  void BuildLanes();
  void PlaceSpawnLocations();
  void BuildNexusActions();
  void BuildMinionSchedule();

  BattleContext& _context;
  std::shared_ptr<const BattleData> _data;
  std::shared_ptr<UnitViews> _views;
  std::shared_ptr<BattlePrompts> _prompts;
  GameSettings _settings;
  eng::Random _handRandom;

  ecs::EntityLink _goEntity;
  int _syncTick = 0;
  int _stepIncTick = 0;
  int _step = 1;
  std::vector<Core::BattleStepData> _syncStepData;
  std::vector<Core::BattleStepData> _currentStepDatas;
  std::vector<Core::BattleStepData> _nextStepDatas;
  // The last own step data until its step is applied, so that a switch to a single battle keeps its
  // commands even when the server's echo never came.
  std::optional<Core::BattleStepData> _ownStepData;

  bool _aliveTimerRunning = false;
  std::int64_t _nextAliveCheck = 0;
  bool _failed = false;
  std::string _failureReason;
};
