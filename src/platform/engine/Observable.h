#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Subscription.h"

namespace eng {

// A value that tells its subscribers when it changes. Subscribers run synchronously, in the
// order they subscribed; one added during a notification first hears the next one, and one
// removed during it is not called. Main thread only.
template <class T>
class Observable {
 public:
  using Listener = std::function<void(const T&)>;

  Observable() : Observable(T{}) {}
  explicit Observable(T initial) : _value(std::move(initial)), _listeners(std::make_shared<Listeners>()) {}
  Observable(const Observable&) = delete;
  Observable& operator=(const Observable&) = delete;

  const T& Value() const { return _value; }

  // Stores value and notifies when it differs from the current one.
  void SetValue(T value) {
    if (value == _value) return;
    _value = std::move(value);
    Notify();
  }
  void SetValueAndForceNotify(T value) {
    _value = std::move(value);
    Notify();
  }

  // Notifies every subscriber of the current value again.
  void Notify() {
    Listeners& listeners = *_listeners;
    ++listeners.depth;
    const std::size_t count = listeners.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      std::shared_ptr<Entry> entry = listeners.entries[i];
      if (entry->active) entry->listener(_value);
    }
    if (--listeners.depth == 0) listeners.Compact();
  }

  // The listener is not called with the current value; only changes from now on.
  Subscription Subscribe(Listener listener) {
    auto entry = std::make_shared<Entry>(Entry{std::move(listener), true});
    _listeners->entries.push_back(entry);
    return Subscription([weakListeners = std::weak_ptr<Listeners>(_listeners), weakEntry = std::weak_ptr<Entry>(entry)] {
      auto entry = weakEntry.lock();
      if (!entry) return;
      entry->active = false;
      if (auto listeners = weakListeners.lock(); listeners && listeners->depth == 0) listeners->Compact();
    });
  }

  std::size_t SubscriberCount() const {
    return static_cast<std::size_t>(std::count_if(_listeners->entries.begin(), _listeners->entries.end(),
                                                  [](const auto& entry) { return entry->active; }));
  }

 private:
  struct Entry {
    Listener listener;
    bool active;
  };
  struct Listeners {
    std::vector<std::shared_ptr<Entry>> entries;
    int depth = 0;
    void Compact() {
      std::erase_if(entries, [](const auto& entry) { return !entry->active; });
    }
  };

  T _value;
  std::shared_ptr<Listeners> _listeners;
};

}  // namespace eng
