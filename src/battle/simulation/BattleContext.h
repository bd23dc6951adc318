#pragma once

#include <memory>
#include <string>

#include "battle/simulation/BattleBalance.h"
#include "battle/simulation/BattleScene.h"
#include "battle/simulation/BattleTransport.h"
#include "foundation/SessionInfo.h"
#include "foundation/events/EventBus.h"
#include "platform/ecs/World.h"

class Battle;

// Everything one client's battle runs on: the battle state, the entity world, the event bus the
// battle raises on, the session (the local user and the server's clock), the transport to the
// server, the scene, the balance data and the id counters. Nothing of the simulation is global, so tests run two clients in one process;
// the app makes one context and registers it as Current for the static accessors.
class BattleContext {
 public:
  struct Setup {
    std::shared_ptr<const BalanceData> balanceData = nullptr;  // required
    // Read live, so the app's context follows logins. Null: a ManualSessionInfo with no user at 0.
    std::shared_ptr<const SessionInfo> session = nullptr;
    std::shared_ptr<BattleTransport> transport = nullptr;      // may be null while nothing is sent
    std::shared_ptr<BattleScene> scene = nullptr;              // null: headless
    EventBus* eventBus = nullptr;                              // null: the context owns a bus of its own
  };

  explicit BattleContext(Setup setup);
  ~BattleContext();
  BattleContext(const BattleContext&) = delete;
  BattleContext& operator=(const BattleContext&) = delete;

  // The app's context; throws std::logic_error while none is registered.
  static BattleContext& Current();
  static bool HasCurrent();
  // Registers the app's context (null to clear). A context being destroyed clears itself.
  static void SetCurrent(BattleContext* context);

  Battle& GetBattle() { return *_battle; }
  const Battle& GetBattle() const { return *_battle; }
  ecs::World& EntityWorld() { return *_world; }
  const ecs::World& EntityWorld() const { return *_world; }
  EventBus& Events() const { return *_events; }
  const BattleBalance& Balance() const { return _balance; }
  const SessionInfo& Session() const { return *_session; }
  // Throws std::logic_error when the context was made without one.
  BattleTransport& Transport() const;
  bool HasTransport() const { return _transport != nullptr; }
  // Null in a headless battle.
  BattleScene* Scene() const { return _scene.get(); }

  // The local user, as the session knows it now.
  const std::string& UserId() const { return _session->UserId(); }

  // Seconds in ticks at the balance data's tick rate.
  int TimeToTick(float seconds) const;
  int TickToTime(int ticks) const;

  // Ids of this client's battle commands: 1, 2, 3 ... for the life of the context, never reset
  // between battles.
  int NextCommandId() { return ++_commandIdSeed; }
  int CommandIdSeed() const { return _commandIdSeed; }
  // Ids of status effects, which only the presentation reads: 1, 2, 3 ... for the life of the
  // context.
  int GenerateStatusEffectId() { return ++_statusEffectIdSeed; }
  int StatusEffectIdSeed() const { return _statusEffectIdSeed; }

 private:
  BattleBalance _balance;
  std::shared_ptr<const SessionInfo> _session;
  std::shared_ptr<BattleTransport> _transport;
  std::shared_ptr<BattleScene> _scene;
  std::unique_ptr<EventBus> _ownEvents;
  EventBus* _events;
  int _commandIdSeed = 0;
  int _statusEffectIdSeed = 0;
  std::unique_ptr<Battle> _battle;
  // Last: its systems listen on the bus and read the battle, so it goes first.
  std::unique_ptr<ecs::World> _world;
};
