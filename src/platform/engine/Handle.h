#pragma once

#include <cstddef>
#include <stdexcept>
#include <type_traits>

#include "platform/engine/Lifetime.h"

namespace eng {

// A weak reference to a scene object or component: reads empty once the target is destroyed.
// Copy it into callbacks instead of a raw pointer. Main thread only.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT: reads like a null pointer on purpose
  Handle(T* target) : _target(target) {  // NOLINT
    if (target) _token = target->Lifetime();
  }
  Handle(T& target) : Handle(&target) {}  // NOLINT

  template <class U>
    requires std::is_convertible_v<U*, T*>
  Handle(const Handle<U>& other) : _target(other._target), _token(other._token) {}  // NOLINT

  // The target, or null once it is destroyed.
  T* Get() const { return _token.IsAlive() ? _target : nullptr; }
  explicit operator bool() const { return _token.IsAlive(); }
  // True when the handle was set and its target is gone since.
  bool IsDestroyed() const { return _target != nullptr && !_token.IsAlive(); }

  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }

  void Reset() { *this = Handle(); }

  friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

 private:
  template <class U>
  friend class Handle;

  T& Checked() const {
    T* target = Get();
    if (!target) throw std::logic_error("the handle's object is destroyed or was never set");
    return *target;
  }

  T* _target = nullptr;
  LifetimeToken _token;
};

}  // namespace eng
