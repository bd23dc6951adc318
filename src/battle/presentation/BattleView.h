#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/views/View.h"
#include "battle/presentation/BattleServer.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Text.h"

namespace Core {
struct BattleStepData;
}
namespace Protocol {
class BattleCardReplaceNotify;
class BattleResultCreateFailNotify;
class BattleResultCreateSuccessNotify;
class LoginRes;
}  // namespace Protocol
class BattleContext;
class BattleData;
class BattleEndRules;
class BattlePrompts;
class BattleWorld;
class UnitViews;
struct BattleEndReport;

// The battle's screen. While shown it owns the battle world: it builds it from the bound battle,
// starts it (through the server's start exchange for Dual and Coop), feeds the server's step data
// into the lockstep, decides the end, reports it and fetches the result, and rejoins the battle
// after a reconnect's login. The battle runs in the app's battle context (BattleContext::Current).
class BattleView : public View {
 public:
  static constexpr const char* FatalErrorKey = "CONTEXT_MESSAGE_POPUP_BATTLE_FATAL_ERROR";
  static constexpr const char* JoinFailKey = "CONTEXT_MESSAGE_POPUP_BATTLE_JOIN_FAIL";
  static constexpr const char* ResultCreateFailKey = "CONTEXT_MESSAGE_POPUP_BATTLE_RESULT_CREATE_FAIL";
  // Shown while the lockstep has waited this long for the step data of the current step.
  static constexpr std::int64_t WaitingOpponentDelayMs = 200;

  // What the screen runs on; the app's start-up sets it, tests their own.
  struct Services {
    // The battle's context, kept alive while the screen lives; null: BattleContext::Current().
    std::shared_ptr<BattleContext> context = nullptr;
    std::shared_ptr<BattleServer> server = nullptr;
    std::shared_ptr<const BattleData> data = nullptr;  // the layout and unit timings
    std::shared_ptr<UnitViews> views = nullptr;        // null: the battle is not drawn
    std::shared_ptr<BattlePrompts> prompts = nullptr;  // the world's own messages
    // Told when the world stops on a failed tick (the battle log sends itself).
    std::function<void(const std::string& reason)> onWorldFailed = nullptr;
  };

  eng::Handle<eng::GameObject> waitingOpponentStateObj;
  eng::Handle<eng::GameObject> waitingBattleResultStateObj;
  // Active only in development builds.
  eng::Handle<eng::GameObject> debugObj;
  eng::Handle<eng::Text> debugText;

  // Opens the emote selection; none until that screen exists.
  static inline std::function<void()> showEmoteSelect;

  void SetServices(Services services) { _services = std::move(services); }
  const Services& GetServices() const { return _services; }
  // The world this screen built; null while there is none.
  const std::shared_ptr<BattleWorld>& World() const { return _world; }

  ViewType Type() const override { return ViewType::Battle; }
  void Refresh() override {}
  void OnInitialize() override {}
  void OnCleanUp() override {}
  void OnShow() override;
  void OnHide() override;

  void OnClickExit();
  void OnClickEmote();

  // Builds the screen under parent (the views' canvas): the indicators, the debug overlay, the
  // exit and emote buttons. Inactive until the view manager shows it.
  static BattleView& Create(eng::Transform& parent);

 protected:
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  // The battle's context; null when there is none.
  BattleContext* Context() const;
  void RegisterEvents();
  void UnregisterEvents();
  void StartWorld(BattleContext& context);
  void ShutdownWorld();
  void StopSlowMotion();
  eng::Routine DrawDebug();

  void OnLoginSucceed(const Protocol::LoginRes& res);
  void OnBattleStarted();
  void OnBattleSynchronized(const Core::BattleStepData& data);
  void OnEndBattle(const BattleEndReport& report);
  void OnBattleResultCreateSucceed(const Protocol::BattleResultCreateSuccessNotify& push);
  void OnBattleResultCreateFailed(const Protocol::BattleResultCreateFailNotify& push);
  void OnBattleCardReplaceNotified(const Protocol::BattleCardReplaceNotify& push);
  bool IsThisBattle(const std::string& battleId) const;

  Services _services;
  std::shared_ptr<BattleWorld> _world;
  // The end rules (time over, a fallen nexus, the end, the wave score) listen while shown.
  std::unique_ptr<BattleEndRules> _endRules;
  EventSubscriptions _listeners;
  EventSubscription _worldFailed;
  eng::Coroutine _debugRoutine;
  int _slowMotionId = 0;
};
