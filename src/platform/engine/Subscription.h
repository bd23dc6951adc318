#pragma once

#include <functional>

namespace eng {

class Object;

// Ownership of a registration (a timer, a frame hook, an observer): disposing it, or destroying
// it, cancels the registration. Move-only. Safe to dispose after the registry itself is gone.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : _cancel(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : _cancel(std::move(other._cancel)) { other._cancel = nullptr; }
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Dispose(); }

  // Cancels the registration; a second call does nothing.
  void Dispose();
  // True until disposed or handed on.
  bool IsActive() const { return static_cast<bool>(_cancel); }

  // Hands the subscription to a scene object or component: it is disposed when that ends.
  void AddTo(Object& owner) &&;

 private:
  std::function<void()> _cancel;
};

}  // namespace eng
