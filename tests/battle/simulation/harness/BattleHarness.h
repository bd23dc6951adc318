#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleData.h"
#include "battle/simulation/BattleEndRules.h"
#include "battle/simulation/BattleLogger.h"
#include "battle/simulation/BattlePrompts.h"
#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/BattleTransport.h"
#include "battle/simulation/BattleWorld.h"
#include "battle/simulation/ManualSessionInfo.h"
#include "foundation/balance/BalanceData.h"
#include "foundation/core/BattleInfo.h"

// Headless battles for tests and benchmarks: one client bot against bot with its step data looped
// back, or several clients in one process talking through a fake relay that stands for the server,
// each client run by the same code the battle screen runs (BattleWorld, BattleSystem, the end rules
// and the battle log) on frames of a chosen length.
namespace battle_harness {

// The built-in documents, read once.
std::shared_ptr<const BalanceData> BuiltInBalance();
std::shared_ptr<const BattleData> BuiltInBattleData();
// The built-in balance document with changes, for a shorter or stranger battle.
std::shared_ptr<const BalanceData> ModifiedBalance(const std::function<void(BalanceData&)>& change);

// A Dual battle of "red" (Red) against "blue" (Blue) with the first eight cards of the document as
// each deck, or a Coop battle of "red" and "mate" against "waves".
Core::BattleInfo MakeBattleInfo(std::string type, int seed, bool single);

// The frame lengths a client runs at, in milliseconds: frame n lasts pattern[n % size].
using FramePattern = std::vector<int>;

// The app's screens, recorded.
class RecordingPrompts final : public BattlePrompts {
 public:
  void Confirm(std::string_view textKey, std::function<void()> onClosed) override;
  void ChangeView(ViewType next, bool force) override;
  void ShowFatalError(const std::string& reason) override { fatalErrors.push_back(reason); }

  // Closes the oldest open confirm popup.
  void CloseConfirm();

  std::vector<std::string> confirms;
  std::vector<ViewType> views;
  std::vector<std::string> fatalErrors;
  std::vector<std::function<void()>> openConfirms;
};

// What one client sent that the relay does not answer with step data.
struct SentLog {
  int aliveReports = 0;
  int switchRequests = 0;
  std::vector<std::vector<std::string>> corruptReports;
};

struct ClientSetup {
  std::string userId = {};
  std::shared_ptr<const BalanceData> balance = BuiltInBalance();
  std::shared_ptr<const BattleData> data = BuiltInBattleData();
  // The server's clock, shared by the clients of one relay; null: one of the client's own at
  // 1'000'000 ms. Its user id is not read.
  std::shared_ptr<ManualSessionInfo> clock = nullptr;
  std::shared_ptr<BattleTransport> transport = nullptr;  // null: a transport that only records into `sent`
  std::shared_ptr<SentLog> sent = nullptr;               // null: a new one
  std::uint64_t handSeed = 1;
  // The local player is played by the bot too, so that a battle plays itself.
  bool autoPlay = true;
  // Null: the battle world's full-state hash.
  std::function<std::uint64_t(BattleContext&)> hash = nullptr;
};

// One client's battle: its context, world, systems, log and end rules, driven frame by frame.
class HarnessClient {
 public:
  explicit HarnessClient(ClientSetup setup);
  ~HarnessClient();

  // Binds the battle, builds the world and, for Practice and Test battles, starts playing. Dual and
  // Coop battles wait for OnBattleStarted (the server's start push).
  void Start(const Core::BattleInfo& info);

  // One frame of `milliseconds`: the clock the frame starts on must already be set. Records the
  // full-state hash after every tick that ran.
  void Frame(int milliseconds);

  // What the battle screen does on the server's pushes and after a reconnect's login.
  void OnBattleStarted();
  void OnStepSynced(const Core::BattleStepData& data);
  void OnReconnected(const std::vector<Core::BattleStepData>& steps);

  bool IsDone() const;
  bool HasFailed() const { return _world && _world->Failed(); }

  BattleContext& Context() { return *_context; }
  Battle& GetBattle() { return _context->GetBattle(); }
  BattleWorld& World() { return *_world; }
  BattleSystem& System() { return *_system; }
  BattleLogger& Logger() { return *_logger; }
  RecordingPrompts& Prompts() { return *_prompts; }
  const SentLog& Sent() const { return *_sent; }
  const std::string& UserId() const { return _userId; }
  ManualSessionInfo& Clock() { return *_clock; }

  std::uint64_t Hash();
  // The hash after tick k at index k.
  const std::vector<std::uint64_t>& TickHashes() const { return _tickHashes; }
  const std::vector<BattleEndReport>& Ends() const { return _ends; }
  int CorruptEvents() const { return _corruptEvents; }
  int FrameCount() const { return _frames; }

 private:
  std::string _userId;
  std::shared_ptr<ManualSessionInfo> _clock;
  std::shared_ptr<const BattleData> _data;
  std::shared_ptr<SentLog> _sent;
  std::shared_ptr<RecordingPrompts> _prompts;
  std::uint64_t _handSeed;
  bool _autoPlay;
  std::function<std::uint64_t(BattleContext&)> _hash;
  std::unique_ptr<BattleContext> _context;
  BattleSystem* _system = nullptr;
  std::shared_ptr<BattleWorld> _world;
  std::unique_ptr<BattleLogger> _logger;
  std::unique_ptr<BattleEndRules> _endRules;
  EventSubscriptions _subscriptions;
  std::vector<std::uint64_t> _tickHashes;
  std::vector<BattleEndReport> _ends;
  int _corruptEvents = 0;
  int _frames = 0;
};

// Runs a single battle to its end (or `maxTicks`) on frames of `pattern`; the clock starts at
// 1'000'000 ms. Returns the client for inspection.
std::unique_ptr<HarnessClient> RunSingle(const Core::BattleInfo& info, const FramePattern& pattern, int maxTicks,
                                         ClientSetup setup = {});

// Runs the client until its battle has run `ticks` more ticks (or stops); the hashes after each.
std::vector<std::uint64_t> RunTicks(HarnessClient& client, int ticks, const FramePattern& pattern = {50});

// The faults the relay injects.
struct RelayFaults {
  int latencyMs = 40;  // every answer and push takes this long
  int jitterMs = 0;    // plus up to this much more, drawn per message: reorders them
  double dropAck = 0.0;  // share of SynchronizeBattle answers lost
  double duplicatePush = 0.0;  // share of step pushes delivered twice
  double dropPush = 0.0;  // share of step pushes lost (a reconnect brings them back)
  std::uint64_t seed = 7;
};

// The game server as far as a battle needs it: it echoes every step data to every client, the
// sender included, answers the requests, keeps every step for a reconnect and starts the battle.
class FakeRelay {
 public:
  explicit FakeRelay(RelayFaults faults = {});

  const std::shared_ptr<ManualSessionInfo>& Clock() const { return _clock; }
  std::int64_t Now() const { return _clock->GetCurrentServerTick(); }

  // A client joins; the relay makes its transport.
  HarnessClient& AddClient(ClientSetup setup);
  HarnessClient& Client(std::size_t index) { return *_clients[index].client; }
  std::size_t ClientCount() const { return _clients.size(); }

  // Binds and builds every client's battle, then pushes the battle start to all.
  void Start(const Core::BattleInfo& info);

  // The client goes silent: it stops running, and neither its requests nor anything for it gets
  // through. A switch to a single battle asked for by another client then succeeds.
  void Withhold(std::size_t index);
  // The client loses its pushes from now until Reconnect, which (as a reconnect's login does)
  // makes it resend its pending step data and replays every stored step to it.
  void Disconnect(std::size_t index);
  void Reconnect(std::size_t index);

  // Runs until every running client's battle is done or failed, or `maxMilliseconds` pass; frame n
  // of client i lasts patterns[i][n % size]. Calls `between` after every frame of any client.
  void Run(const std::vector<FramePattern>& patterns, std::int64_t maxMilliseconds,
           const std::function<void()>& between = {});

  int DeliveredPushes() const { return _deliveredPushes; }
  int DuplicatedPushes() const { return _duplicatedPushes; }
  int DroppedAcks() const { return _droppedAcks; }
  int DroppedPushes() const { return _droppedPushes; }
  int Reordered() const { return _reordered; }
  int SwitchesGranted() const { return _switchesGranted; }

 private:
  class ClientTransport;
  struct Slot {
    std::unique_ptr<HarnessClient> client;
    bool withheld = false;
    bool disconnected = false;
    std::int64_t nextFrame = 0;
    std::size_t frame = 0;
    std::int64_t lastPushTime = 0;
  };
  struct Message {
    std::int64_t time;
    std::uint64_t order;
    std::function<void()> deliver;
  };

  void Schedule(std::int64_t delay, std::function<void()> deliver);
  std::int64_t Delay();
  bool Chance(double share);
  void OnSynchronize(std::size_t from, const Core::BattleStepData& step, BattleTransport::SuccessCallback onSuccess,
                     BattleTransport::ErrorCallback onError);
  void OnSwitch(std::size_t from, BattleTransport::SuccessCallback onSuccess, BattleTransport::ErrorCallback onError);
  void Push(std::size_t to, const Core::BattleStepData& step);
  void DeliverDue();

  RelayFaults _faults;
  std::shared_ptr<ManualSessionInfo> _clock;
  std::mt19937_64 _random;
  std::vector<Slot> _clients;
  std::vector<Message> _messages;
  std::uint64_t _order = 0;
  std::vector<Core::BattleStepData> _stored;
  int _deliveredPushes = 0;
  int _duplicatedPushes = 0;
  int _droppedAcks = 0;
  int _droppedPushes = 0;
  int _reordered = 0;
  int _switchesGranted = 0;
};

// The index of the first tick whose hashes differ; -1 when the shorter list agrees with the other.
int FirstDifference(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b);

}  // namespace battle_harness
