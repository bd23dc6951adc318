#pragma once

#include <utility>

#include "foundation/events/GameEvent.h"

// A value the presentation binds to: a listener hears the current value at once and then every
// change. Setting an equal value tells nobody.
template <class T>
class ObservableValue {
 public:
  ObservableValue() = default;

  const T& Value() const { return _value; }

  void SetValue(T value) {
    if (value == _value) return;
    _value = std::move(value);
    _changed.Raise(_value);
  }

  template <class F>
  EventSubscription Subscribe(F&& listener) {
    listener(_value);
    return _changed.Subscribe(std::forward<F>(listener));
  }

 private:
  T _value{};
  GameEvent<T> _changed;
};
