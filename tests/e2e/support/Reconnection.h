#pragma once

#include <chrono>

#include "platform/socketio/Manager.h"

namespace e2e {

// Reconnection attempts 20 ms apart instead of seconds.
inline sio::ManagerOptions FastReconnection() {
  sio::ManagerOptions options;
  options.reconnectionDelay = std::chrono::milliseconds(20);
  options.reconnectionDelayMax = std::chrono::milliseconds(20);
  options.randomizationFactor = 0;
  return options;
}

}  // namespace e2e
