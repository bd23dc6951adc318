#pragma once

#include <cstdint>

// The connection as the screens see it. Connected is never entered: a joined socket goes straight
// to Logining, and to Logined once the login succeeds.
enum class ConnectionStates : std::int32_t {
  Disconnected = 0,
  Connecting = 1,
  Connected = 2,
  Logining = 3,
  Logined = 4,
  Reconnecting = 5,
};
