#pragma once

#include <functional>
#include <memory>

#include "net/IGameRequest.h"

// The mode popups send through GameClient. Each request, once its callbacks are chained, is also
// handed to the watcher when one is set: a client without a connection drops its requests
// unanswered, and a test answers them from here instead.
class ModeRequests {
 public:
  using Watcher = std::function<void(const std::shared_ptr<IGameRequest>&)>;

  static inline Watcher watcher;

  template <class Request>
  static std::shared_ptr<Request> Sent(std::shared_ptr<Request> request) {
    if (watcher && request) watcher(request);
    return request;
  }
};
