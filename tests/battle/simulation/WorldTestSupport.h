#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleSystem.h"
#include "battle/simulation/BattleTransport.h"
#include "battle/simulation/BattleWorld.h"
#include "battle/simulation/ManualSessionInfo.h"
#include "battle/simulation/harness/BattleHarness.h"
#include "platform/ecs/World.h"

// One client's battle world built from the built-in documents, with a transport and prompts that
// record, a clock the test sets and frames the test runs.
namespace world_test {

using battle_harness::BuiltInBalance;
using battle_harness::BuiltInBattleData;
using battle_harness::MakeBattleInfo;
using battle_harness::ModifiedBalance;
using battle_harness::RecordingPrompts;

// Requests as the battle made them; their answers are the test's to give.
class RecordingTransport final : public BattleTransport {
 public:
  struct Sync {
    Core::BattleStepData step;
    SuccessCallback onSuccess;
    ErrorCallback onError;
  };
  struct Switch {
    SuccessCallback onSuccess;
    ErrorCallback onError;
  };

  void SynchronizeBattle(const Core::BattleStepData& step, SuccessCallback onSuccess, ErrorCallback onError) override {
    syncs.push_back({step, std::move(onSuccess), std::move(onError)});
  }
  void ReportAlive() override { ++aliveReports; }
  void SwitchToSingleBattle(SuccessCallback onSuccess, ErrorCallback onError) override {
    switches.push_back({std::move(onSuccess), std::move(onError)});
  }
  void ReportCorruptBattle(std::vector<std::string> logs) override { reports.push_back(std::move(logs)); }

  std::vector<Sync> syncs;
  std::vector<Switch> switches;
  std::vector<std::vector<std::string>> reports;
  int aliveReports = 0;
};

inline Protocol::ResponseCode Code(int code) { return static_cast<Protocol::ResponseCode>(code); }

// The built-in document with one card changed.
inline std::shared_ptr<const BalanceData> WithCard(int type, const std::function<void(CardData&)>& change,
                                                   std::shared_ptr<const BalanceData> base = BuiltInBalance()) {
  auto balance = std::make_shared<BalanceData>(*base);
  std::vector<CardData> cards = balance->cards.Items();
  for (CardData& card : cards) {
    if (card.type == type) change(card);
  }
  balance->cards = SharedList<CardData>(std::move(cards));
  return balance;
}

struct WorldOptions {
  Core::BattleInfo info = MakeBattleInfo("Dual", 7, false);
  std::shared_ptr<const BalanceData> balance = BuiltInBalance();
  std::string userId = "red";
  bool initialize = true;
};

class WorldFixture {
 public:
  explicit WorldFixture(WorldOptions options = {})
      : session(std::make_shared<ManualSessionInfo>(options.userId, 1'000'000)),
        transport(std::make_shared<RecordingTransport>()),
        prompts(std::make_shared<RecordingPrompts>()),
        context(BattleContext::Setup{options.balance, session, transport, nullptr, nullptr}),
        system(BattleSystem::Install(context)) {
    context.GetBattle().Bind(options.info);
    world = BattleWorld::Create(context, {BuiltInBattleData(), nullptr, prompts, 42});
    if (options.initialize) world->Initialize();
  }
  ~WorldFixture() { world->Shutdown(); }

  Battle& battle() { return context.GetBattle(); }
  ecs::World& entities() { return context.EntityWorld(); }
  int TickRate() const { return context.Balance().TickPerSecond(); }

  // Playing from now on, with the start second already over.
  void Play() {
    battle().SetState(BattleState::Playing);
    session->SetCurrentServerTick(battle().StartTime());
  }
  // One frame of `seconds`; the clock moves with it.
  void Frame(float seconds) {
    session->Advance(static_cast<std::int64_t>(seconds * 1000.0f));
    system.SetFrameTime(seconds);
    entities().Update();
  }
  // Frames of one tick each until `ticks` more have run or the step exchange holds them.
  void RunTicks(int ticks) {
    const int until = battle().Tick() + ticks;
    for (int frame = 0; frame < ticks * 4 && battle().Tick() < until && !world->Failed(); ++frame) {
      Frame(1.0f / static_cast<float>(TickRate()));
    }
  }

  std::shared_ptr<ManualSessionInfo> session;
  std::shared_ptr<RecordingTransport> transport;
  std::shared_ptr<RecordingPrompts> prompts;
  BattleContext context;
  BattleSystem& system;
  std::shared_ptr<BattleWorld> world;
};

}  // namespace world_test
