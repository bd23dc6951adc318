#include "platform/engine/Subscription.h"

#include "platform/engine/Object.h"

namespace eng {

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    Dispose();
    _cancel = std::move(other._cancel);
    other._cancel = nullptr;
  }
  return *this;
}

void Subscription::Dispose() {
  if (!_cancel) return;
  std::function<void()> cancel = std::move(_cancel);
  _cancel = nullptr;
  cancel();
}

void Subscription::AddTo(Object& owner) && {
  // An owner already gone cannot keep it: cancel at once.
  if (owner.IsDestroyed()) {
    Dispose();
    return;
  }
  owner.Own(std::move(*this));
}

}  // namespace eng
