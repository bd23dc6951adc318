#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/events/EventBus.h"

// Records the connection's game events by name, in the order they were raised ("errorOccured"
// with its text after a colon).
class ConnectionEvents {
 public:
  ConnectionEvents() {
    EventBus& bus = EventBus::Instance();
    for (PlainEvent* event : {&bus.connectStarted, &bus.connectSucceed, &bus.loginStarted, &bus.disconnected,
                              &bus.connectFailed}) {
      _subscriptions.Add(event->Subscribe([this, name = event->Name()] { names.push_back(name); }));
    }
    _subscriptions.Add(bus.errorOccured.Subscribe([this](const std::string& text) {
      names.push_back("errorOccured:" + text);
      ++errors;
    }));
  }

  int Count(const std::string& name) const { return static_cast<int>(std::count(names.begin(), names.end(), name)); }
  void Clear() {
    names.clear();
    errors = 0;
  }

  std::vector<std::string> names;
  int errors = 0;

 private:
  EventSubscriptions _subscriptions;
};
