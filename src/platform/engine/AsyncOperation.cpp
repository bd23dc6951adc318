/*
 * Holds completion callbacks until the operation finishes, then runs them in registration order.
 */
#include "platform/engine/AsyncOperation.h"

#include "platform/engine/detail/Report.h"

namespace eng {

void AsyncOperation::OnCompleted(std::function<void()> callback) {
  if (!callback) return;
  if (_done) {
    callback();
  } else {
    _completed.push_back(std::move(callback));
  }
}

void AsyncOperation::Complete() {
  if (_done) return;
  // Set before the loop, so a callback registered from inside another runs at once instead of
  // being queued.
  _done = true;
  std::vector<std::function<void()>> callbacks;
  callbacks.swap(_completed);
  for (auto& callback : callbacks) {
    detail::Guarded([] { return std::string("completion callback"); }, callback);
  }
}

}  // namespace eng
