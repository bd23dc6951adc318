/*
 * Builds and tears down what one battle runs on, and keeps the pointer behind Current. Missing
 * optional parts are filled in here, except the transport, which throws only when asked for.
 */
#include "battle/simulation/BattleContext.h"

#include <stdexcept>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleUtils.h"
#include "battle/simulation/ManualSessionInfo.h"

namespace {

// The app's one context, for the static accessors; the simulation itself never reads it.
BattleContext* current = nullptr;

}  // namespace

// Members are initialised in the order the header declares them, so _ownEvents must stay ahead of
// _events, which may point into it. The battle receives a reference to a context still under
// construction.
BattleContext::BattleContext(Setup setup)
    : _balance(std::move(setup.balanceData)),
      _session(setup.session ? std::move(setup.session) : std::make_shared<ManualSessionInfo>()),
      _transport(std::move(setup.transport)),
      _scene(std::move(setup.scene)),
      _ownEvents(setup.eventBus ? nullptr : std::make_unique<EventBus>()),
      _events(setup.eventBus ? setup.eventBus : _ownEvents.get()),
      _battle(std::make_unique<Battle>(*this)),
      _world(std::make_unique<ecs::World>()) {}

BattleContext::~BattleContext() {
  // Only the registered context clears the pointer, so destroying a second one leaves Current
  // intact.
  if (current == this) current = nullptr;
  // The systems go before the battle and the bus they use.
  _world.reset();
}

BattleContext& BattleContext::Current() {
  if (!current) throw std::logic_error("no battle context is registered");
  return *current;
}

bool BattleContext::HasCurrent() { return current != nullptr; }

// Stores a bare pointer without taking ownership; the caller keeps the context alive.
void BattleContext::SetCurrent(BattleContext* context) { current = context; }

BattleTransport& BattleContext::Transport() const {
  if (!_transport) throw std::logic_error("the battle has no transport to the server");
  return *_transport;
}

int BattleContext::TimeToTick(float seconds) const {
  return BattleUtils::TimeToTick(_balance.TickPerSecond(), seconds);
}

int BattleContext::TickToTime(int ticks) const { return BattleUtils::TickToTime(_balance.TickPerSecond(), ticks); }
