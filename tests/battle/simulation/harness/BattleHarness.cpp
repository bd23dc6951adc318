/*
 * Runs whole battles in memory and records a state hash as their ticks advance, so that two runs
 * can be compared. A client is constructed, given a battle with Start and then moved by Frame,
 * which updates the entity world at whatever time the clock already shows. For one client alone,
 * RunTicks advances the clock before each frame. With several clients, the relay owns the shared
 * clock and hands each client a transport that leads back to it. Requests become timed messages
 * there, and Run jumps the clock from one due message or frame to the next. Clients have to be
 * added before the relay's Start, and Run comes last.
 */
#include "BattleHarness.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleLookups.h"
#include "battle/simulation/BattleStateHash.h"
#include "battle/simulation/ECSExtensions.h"
#include "battle/simulation/components/PlayerComponent.h"
#include "foundation/balance/BalanceDataJson.h"
#include "foundation/balance/BalanceDataSettings.h"
#include "foundation/events/EventBus.h"
#include "platform/core/FileIO.h"
#include "platform/ecs/World.h"

namespace battle_harness {

namespace {

constexpr std::int64_t kStartTime = 1'000'000;

// One client's view of the session: its own user, the shared server clock.
class ClientSession final : public SessionInfo {
 public:
  ClientSession(std::string userId, std::shared_ptr<ManualSessionInfo> clock)
      : _userId(std::move(userId)), _clock(std::move(clock)) {}

  const std::string& UserId() const override { return _userId; }
  // Reads through on each call, so clients holding the same clock see a change of time at once,
  // while each keeps its own user id.
  std::int64_t GetCurrentServerTick() const override { return _clock->GetCurrentServerTick(); }

 private:
  std::string _userId;
  std::shared_ptr<ManualSessionInfo> _clock;
};

// Sends nothing anywhere; what a single battle may still ask for is counted.
class RecordingTransport final : public BattleTransport {
 public:
  explicit RecordingTransport(std::shared_ptr<SentLog> sent) : _sent(std::move(sent)) {}

  // Neither callback is kept or called, so a battle that sends steps here gets no answer at all.
  void SynchronizeBattle(const Core::BattleStepData&, SuccessCallback, ErrorCallback) override {}
  void ReportAlive() override { ++_sent->aliveReports; }
  void SwitchToSingleBattle(SuccessCallback, ErrorCallback) override { ++_sent->switchRequests; }
  void ReportCorruptBattle(std::vector<std::string> logs) override { _sent->corruptReports.push_back(std::move(logs)); }

 private:
  std::shared_ptr<SentLog> _sent;
};

Core::BattlePlayerInfo Player(std::string userId, TeamType team, const std::vector<Tuple>& deck) {
  Core::BattlePlayerInfo player;
  player.userId = userId;
  // The id doubles as the name. It is moved only here, after the copy into userId above.
  player.name = std::move(userId);
  player.team = team;
  player.tier = 1;
  player.cards = SharedList<Tuple>(deck);
  return player;
}

}  // namespace

std::shared_ptr<const BalanceData> BuiltInBalance() {
  // The static is initialised on the first call. If the read throws, it stays uninitialised and
  // the next call tries again.
  static const std::shared_ptr<const BalanceData> balance = [] {
    const auto text = eng::FileIO::ReadText(BalanceDataSettings::BuiltInPath());
    if (!text) throw std::runtime_error("the built-in balance document is missing");
    return std::make_shared<const BalanceData>(BalanceDataJson::Parse(*text));
  }();
  return balance;
}

std::shared_ptr<const BattleData> BuiltInBattleData() {
  static const std::shared_ptr<const BattleData> data = BattleData::LoadBuiltIn();
  return data;
}

std::shared_ptr<const BalanceData> ModifiedBalance(const std::function<void(BalanceData&)>& change) {
  // The change works on a copy, because the object from BuiltInBalance is shared by every other
  // caller.
  auto balance = std::make_shared<BalanceData>(*BuiltInBalance());
  change(*balance);
  return balance;
}

// Any type other than "Coop" gets the two-player line-up. All players receive the same deck, and
// the first player is "red" in both cases.
Core::BattleInfo MakeBattleInfo(std::string type, int seed, bool single) {
  std::vector<Tuple> deck;
  for (const CardData& card : BuiltInBalance()->cards) {
    // Hidden cards and cards outside the Hero category are passed over, in document order. With
    // fewer than eight matches the deck is simply shorter.
    if (card.category == CardCategory::Hero && !card.hidden && deck.size() < 8) deck.push_back({card.type, 1});
  }
  Core::BattleInfo info;
  info.id = "harness-battle";
  info.randSeed = seed;
  info.single = single;
  std::vector<Core::BattlePlayerInfo> players;
  if (type == "Coop") {
    players = {Player("red", TeamType::Red, deck), Player("mate", TeamType::Red, deck),
               Player("waves", TeamType::Blue, deck)};
  } else {
    players = {Player("red", TeamType::Red, deck), Player("blue", TeamType::Blue, deck)};
  }
  info.type = std::move(type);
  info.players = SharedList<Core::BattlePlayerInfo>(std::move(players));
  return info;
}

// ---- prompts ----

void RecordingPrompts::Confirm(std::string_view textKey, std::function<void()> onClosed) {
  // The key is copied into a string because a string_view does not own its text. This list keeps
  // the full history, while openConfirms holds only the popups not yet closed.
  confirms.emplace_back(textKey);
  openConfirms.push_back(std::move(onClosed));
}

void RecordingPrompts::ChangeView(ViewType next, bool) { views.push_back(next); }

// The callback is moved out and its entry erased before it runs. A callback that opens another
// popup appends to openConfirms, which could otherwise relocate the function while it is
// executing. With nothing open the call does nothing.
void RecordingPrompts::CloseConfirm() {
  if (openConfirms.empty()) return;
  std::function<void()> onClosed = std::move(openConfirms.front());
  openConfirms.erase(openConfirms.begin());
  if (onClosed) onClosed();
}

// ---- one client ----

HarnessClient::HarnessClient(ClientSetup setup)
    : _userId(setup.userId),
      _clock(setup.clock ? std::move(setup.clock) : std::make_shared<ManualSessionInfo>("", kStartTime)),
      _data(std::move(setup.data)),
      _sent(setup.sent ? std::move(setup.sent) : std::make_shared<SentLog>()),
      _prompts(std::make_shared<RecordingPrompts>()),
      _handSeed(setup.handSeed),
      _autoPlay(setup.autoPlay),
      _hash(std::move(setup.hash)) {
  // The default transport takes _sent, not setup.sent, which has already been moved from. Sharing
  // that log is what makes the transport's counts visible through Sent().
  std::shared_ptr<BattleTransport> transport =
      setup.transport ? std::move(setup.transport) : std::make_shared<RecordingTransport>(_sent);
  _context = std::make_unique<BattleContext>(BattleContext::Setup{
      std::move(setup.balance), std::make_shared<ClientSession>(_userId, _clock), std::move(transport), nullptr, nullptr});
  _system = &BattleSystem::Install(*_context);
  _logger = std::make_unique<BattleLogger>(*_context, "ver.harness");
  _endRules = std::make_unique<BattleEndRules>(*_context, [this](const BattleEndReport& report) { _ends.push_back(report); });
  EventBus& events = _context->Events();
  // The battle screen's lines.
  _subscriptions.Add(events.battleStarted.Subscribe([this] { GetBattle().SetState(BattleState::Playing); }));
  // The mode is asked on each push, so the check follows the battle's current state. The handler
  // dereferences _world, so Start must have run before a step is raised.
  _subscriptions.Add(events.stepSynced.Subscribe([this](const Core::BattleStepData& data) {
    if (!GetBattle().IsSingle()) _world->AddStepData(data);
  }));
  _subscriptions.Add(events.battleSyncCorrupted.Subscribe([this] { ++_corruptEvents; }));
}

// The handlers capture this client and use its world, so they are removed before the world shuts
// down. The world is null when Start was never called.
HarnessClient::~HarnessClient() {
  _subscriptions.Clear();
  if (_world) _world->Shutdown();
}

void HarnessClient::Start(const Core::BattleInfo& info) {
  Battle& battle = GetBattle();
  battle.Bind(info);
  _world = BattleWorld::Create(*_context, {_data, nullptr, _prompts, _handSeed});
  // Subscribed before Initialize, so that a failure raised while the world is being set up reaches
  // the log as well.
  _subscriptions.Add(_world->failed.Subscribe([this](const std::string& reason) { _logger->OnBattleFailed(reason); }));
  _world->Initialize();
  if (_autoPlay) {
    ecs::World& world = _context->EntityWorld();
    PlayerComponent player = ECSExtensions::FindPlayer(world, battle.ControlPlayerNo());
    player.ai = true;
    const BotData& bot = BattleLookups::GetBot(_context->Balance().Data(), battle.GetPlayerTier(player.playerNo));
    player.aiThinkDelay = _context->TimeToTick(bot.thinkDelay);
    // The component was edited as a local copy. Without this write the entity would keep its old
    // ai flag and think delay.
    world.Set(player.entity, player);
  }
  if (battle.Type() == BattleType::Practice || battle.Type() == BattleType::Test) battle.SetState(BattleState::Playing);
}

void HarnessClient::Frame(int milliseconds) {
  Battle& battle = GetBattle();
  const int before = battle.Tick();
  _system->SetFrameTime(static_cast<float>(milliseconds) / 1000.0f);
  _context->EntityWorld().Update();
  ++_frames;
  // A hash is added only when the tick counter moved, so a frame in which the battle stood still
  // leaves the list unchanged. RunTicks relies on this to measure progress.
  if (battle.Tick() != before) _tickHashes.push_back(Hash());
}

void HarnessClient::OnBattleStarted() { _context->Events().battleStarted.Raise(); }

void HarnessClient::OnStepSynced(const Core::BattleStepData& data) { _context->Events().stepSynced.Raise(data); }

// Pending data is retried first, then the stored steps go straight to the world without passing
// through the stepSynced event. The relay replays its whole history, so the list can contain steps
// this client already received.
void HarnessClient::OnReconnected(const std::vector<Core::BattleStepData>& steps) {
  _world->RetrySynchronize();
  for (const Core::BattleStepData& step : steps) _world->AddStepData(step);
}

bool HarnessClient::IsDone() const {
  return HasFailed() || _context->GetBattle().State() == BattleState::Done;
}

std::uint64_t HarnessClient::Hash() { return _hash ? _hash(*_context) : BattleStateHash::Compute(*_context); }

std::unique_ptr<HarnessClient> RunSingle(const Core::BattleInfo& info, const FramePattern& pattern, int maxTicks,
                                         ClientSetup setup) {
  // An empty id selects the first listed player, so the info needs at least one player in that
  // case.
  if (setup.userId.empty()) setup.userId = info.players[0].userId;
  auto client = std::make_unique<HarnessClient>(std::move(setup));
  Core::BattleInfo single = info;
  single.single = true;
  client->Start(single);
  // No relay sends a start push here, so battle types that wait for one are set playing directly.
  if (client->GetBattle().State() != BattleState::Playing) client->GetBattle().SetState(BattleState::Playing);
  RunTicks(*client, maxTicks, pattern);
  return client;
}

std::vector<std::uint64_t> RunTicks(HarnessClient& client, int ticks, const FramePattern& pattern) {
  // Only hashes added from here on count, so repeated calls continue the same battle and each
  // returns its own part.
  const std::size_t first = client.TickHashes().size();
  // A stalled battle spends frames without ticks; the cap keeps a fault from hanging the test.
  const std::int64_t frameCap = static_cast<std::int64_t>(ticks) * 20 + 10'000;
  for (std::int64_t frame = 0; frame < frameCap && !client.IsDone(); ++frame) {
    if (client.TickHashes().size() - first >= static_cast<std::size_t>(ticks)) break;
    // The pattern starts again at its first entry on each call and must not be empty.
    const int milliseconds = pattern[static_cast<std::size_t>(frame) % pattern.size()];
    client.Clock().Advance(milliseconds);
    client.Frame(milliseconds);
  }
  return {client.TickHashes().begin() + static_cast<std::ptrdiff_t>(first), client.TickHashes().end()};
}

// Differing lengths are not reported: {5, 6, 7} against {5, 9} gives 1, but {5, 6} against {5, 6,
// 7} gives -1. Callers that care about length have to compare sizes themselves.
int FirstDifference(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b) {
  const std::size_t count = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (a[i] != b[i]) return static_cast<int>(i);
  }
  return -1;
}

// ---- the relay ----

class FakeRelay::ClientTransport final : public BattleTransport {
 public:
  // Keeps an index, not a pointer to the slot, because the relay's vector may relocate its slots
  // as clients join.
  ClientTransport(FakeRelay& relay, std::size_t index, std::shared_ptr<SentLog> sent)
      : _relay(relay), _index(index), _sent(std::move(sent)) {}

  void SynchronizeBattle(const Core::BattleStepData& step, SuccessCallback onSuccess, ErrorCallback onError) override {
    _relay.OnSynchronize(_index, step, std::move(onSuccess), std::move(onError));
  }
  void ReportAlive() override { ++_sent->aliveReports; }
  void SwitchToSingleBattle(SuccessCallback onSuccess, ErrorCallback onError) override {
    ++_sent->switchRequests;
    _relay.OnSwitch(_index, std::move(onSuccess), std::move(onError));
  }
  void ReportCorruptBattle(std::vector<std::string> logs) override { _sent->corruptReports.push_back(std::move(logs)); }

 private:
  FakeRelay& _relay;
  std::size_t _index;
  std::shared_ptr<SentLog> _sent;
};

FakeRelay::FakeRelay(RelayFaults faults)
    : _faults(faults), _clock(std::make_shared<ManualSessionInfo>("", kStartTime)), _random(faults.seed) {}

// A clock or transport set by the caller is replaced, while a supplied log is kept and shared with
// the transport. The returned reference stays valid as more clients join, since the vector moves
// only the owning pointers.
HarnessClient& FakeRelay::AddClient(ClientSetup setup) {
  const std::size_t index = _clients.size();
  setup.clock = _clock;
  if (!setup.sent) setup.sent = std::make_shared<SentLog>();
  setup.transport = std::make_shared<ClientTransport>(*this, index, setup.sent);
  Slot slot;
  slot.client = std::make_unique<HarnessClient>(std::move(setup));
  _clients.push_back(std::move(slot));
  return *_clients.back().client;
}

void FakeRelay::Start(const Core::BattleInfo& info) {
  for (Slot& slot : _clients) slot.client->Start(info);
  // The start takes the plain latency and is exempt from jitter and loss. It waits as a message
  // until Run delivers it, and whether a client is withheld is decided at that moment.
  Schedule(_faults.latencyMs, [this] {
    for (Slot& slot : _clients) {
      if (!slot.withheld) slot.client->OnBattleStarted();
    }
  });
}

void FakeRelay::Withhold(std::size_t index) { _clients[index].withheld = true; }

void FakeRelay::Disconnect(std::size_t index) { _clients[index].disconnected = true; }

void FakeRelay::Reconnect(std::size_t index) {
  _clients[index].disconnected = false;
  _clients[index].client->OnReconnected(_stored);
}

// The upper end is included: latency 40 with jitter 20 draws 0 to 20 and gives 40 to 60 ms.
// Without jitter no random number is used up.
std::int64_t FakeRelay::Delay() {
  if (_faults.jitterMs <= 0) return _faults.latencyMs;
  return _faults.latencyMs + static_cast<std::int64_t>(_random() % static_cast<std::uint64_t>(_faults.jitterMs + 1));
}

bool FakeRelay::Chance(double share) {
  // A fault that is switched off draws nothing, so it does not shift the random sequence the other
  // faults see. A share of 1.0 always hits, as the draw stays below 1.
  if (share <= 0.0) return false;
  return std::uniform_real_distribution<double>(0.0, 1.0)(_random) < share;
}

void FakeRelay::Schedule(std::int64_t delay, std::function<void()> deliver) {
  // The running number settles ties, so messages due in the same millisecond leave in the order
  // they were scheduled.
  _messages.push_back({Now() + delay, _order++, std::move(deliver)});
}

void FakeRelay::OnSynchronize(std::size_t from, const Core::BattleStepData& step,
                              BattleTransport::SuccessCallback onSuccess, BattleTransport::ErrorCallback) {
  if (_clients[from].withheld) return;
  // Stored before any loss is decided, so a step whose answer or pushes vanish can still be
  // replayed. Nothing filters repeats: a step sent again is stored and pushed again.
  _stored.push_back(step);
  if (Chance(_faults.dropAck)) {
    ++_droppedAcks;
  } else {
    Schedule(Delay(), [this, from, onSuccess = std::move(onSuccess)] {
      // Only withholding blocks the answer. A disconnected client still gets it, since
      // disconnecting cuts pushes alone.
      if (!_clients[from].withheld && onSuccess) onSuccess();
    });
  }
  for (std::size_t to = 0; to < _clients.size(); ++to) Push(to, step);
}

void FakeRelay::Push(std::size_t to, const Core::BattleStepData& step) {
  if (Chance(_faults.dropPush)) {
    ++_droppedPushes;
    return;
  }
  auto deliver = [this, to, step] {
    Slot& slot = _clients[to];
    // Checked on arrival, not on sending. A push under way when the client disconnects is lost,
    // while one sent during the gap but due after Reconnect arrives in addition to the replay.
    if (slot.withheld || slot.disconnected) return;
    ++_deliveredPushes;
    slot.client->OnStepSynced(step);
  };
  const std::int64_t delay = Delay();
  Slot& slot = _clients[to];
  // Counts a push that will overtake an earlier one to the same client. One sent at 1000 with
  // delay 60 is due at 1060; the next, sent at 1010 with delay 40, is due at 1050 and counts, and
  // lastPushTime stays 1060.
  if (Now() + delay < slot.lastPushTime) ++_reordered;
  slot.lastPushTime = std::max(slot.lastPushTime, Now() + delay);
  Schedule(delay, deliver);
  if (Chance(_faults.duplicatePush)) {
    ++_duplicatedPushes;
    // The second copy draws its own delay, so it may arrive before the first. It does not enter
    // the reorder count.
    Schedule(Delay(), deliver);
  }
}

void FakeRelay::OnSwitch(std::size_t from, BattleTransport::SuccessCallback onSuccess,
                         BattleTransport::ErrorCallback onError) {
  // The server lets a client go on alone once its peer has left: withheld, or done with the battle.
  const bool peerGone = std::any_of(_clients.begin(), _clients.end(), [&](const Slot& slot) {
    return &slot != &_clients[from] && (slot.withheld || slot.client->IsDone());
  });
  // The decision is made when the request arrives and carried into the delayed answer, so a peer
  // leaving during the latency does not change it.
  if (peerGone) ++_switchesGranted;
  Schedule(_faults.latencyMs, [this, from, peerGone, onSuccess = std::move(onSuccess), onError = std::move(onError)] {
    if (_clients[from].withheld) return;
    if (peerGone) {
      if (onSuccess) onSuccess();
    } else if (onError) {
      onError(static_cast<Protocol::ResponseCode>(128));  // OpponentReturned
    }
  });
}

void FakeRelay::DeliverDue() {
  for (;;) {
    auto due = std::min_element(_messages.begin(), _messages.end(), [](const Message& a, const Message& b) {
      return a.time != b.time ? a.time < b.time : a.order < b.order;
    });
    if (due == _messages.end() || due->time > Now()) return;
    std::function<void()> deliver = std::move(due->deliver);
    // Erased before delivery because a delivery may schedule further messages, which would
    // invalidate the iterator. Each round searches afresh, so a new message that is already due
    // goes out in the same call.
    _messages.erase(due);
    deliver();
  }
}

void FakeRelay::Run(const std::vector<FramePattern>& patterns, std::int64_t maxMilliseconds,
                    const std::function<void()>& between) {
  const std::int64_t start = Now();
  // A frame runs at the end of its span, so the first one waits for its own length. Each client
  // needs a non-empty pattern at its index.
  for (std::size_t i = 0; i < _clients.size(); ++i) _clients[i].nextFrame = start + patterns[i].front();
  for (;;) {
    std::int64_t next = std::numeric_limits<std::int64_t>::max();
    bool running = false;
    for (const Slot& slot : _clients) {
      if (slot.withheld || slot.client->IsDone()) continue;
      running = true;
      next = std::min(next, slot.nextFrame);
    }
    if (!running) return;
    // A message due before the next frame pulls the clock to its own time, so it is delivered on
    // its exact millisecond.
    for (const Message& message : _messages) next = std::min(next, message.time);
    if (next - start > maxMilliseconds) return;
    // An overdue frame or message must not turn the clock back.
    _clock->SetCurrentServerTick(std::max(next, Now()));
    DeliverDue();
    for (std::size_t i = 0; i < _clients.size(); ++i) {
      Slot& slot = _clients[i];
      // Tested again here because a delivery, another client's frame or the between callback may
      // have ended or silenced this client since the scan above.
      if (slot.withheld || slot.client->IsDone() || slot.nextFrame > Now()) continue;
      const FramePattern& pattern = patterns[i];
      slot.client->Frame(pattern[slot.frame % pattern.size()]);
      ++slot.frame;
      // Added to the planned time, so each client keeps its own rhythm: the pattern {16, 17} runs
      // frames at 16, 33 and 49 ms after the start.
      slot.nextFrame += pattern[slot.frame % pattern.size()];
      if (between) between();
    }
  }
}

}  // namespace battle_harness
