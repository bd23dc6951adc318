/*
 * Gathers pointers to the bus's own event fields at construction, so clearing listeners is one
 * loop over them.
 */
#include "foundation/events/EventBus.h"

EventBus::EventBus() {
#define CARDLANE_LIST_EVENT(Class, name) &name,
  _events = {CARDLANE_GAME_EVENTS(CARDLANE_LIST_EVENT)};
#undef CARDLANE_LIST_EVENT
}

void EventBus::Initialize() {
  for (GameEventBase* event : _events) event->RemoveAll();
}

EventBus& EventBus::Instance() {
  static EventBus bus;
  return bus;
}
