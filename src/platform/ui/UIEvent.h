#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace eng {

// A scene-bound event of a widget (a button's click, a toggle's change). Listeners run in the
// order added; one that throws is reported and the others still run.
template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Id AddListener(Listener listener) {
    _listeners.emplace_back(++_nextId, std::move(listener));
    return _nextId;
  }
  void RemoveListener(Id id) {
    std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
  }
  void RemoveAllListeners() { _listeners.clear(); }
  std::size_t ListenerCount() const { return _listeners.size(); }

  void Invoke(Args... args) const {
    // Copied: a listener may add or remove listeners.
    const auto listeners = _listeners;
    for (const auto& [id, listener] : listeners) {
      try {
        listener(args...);
      } catch (const std::exception& e) {
        Log::Platform(LogLevel::Error, std::string("a UI listener failed: ") + e.what());
      }
    }
  }

 private:
  std::vector<std::pair<Id, Listener>> _listeners;
  Id _nextId = 0;
};

}  // namespace eng
