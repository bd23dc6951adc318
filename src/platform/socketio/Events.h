#pragma once

#include <string_view>

namespace sio {

// The events a Socket raises itself. The server cannot raise them: a server event by one of these
// names is refused as a protocol error.
struct Events {
  // The namespace is joined; Socket::Id() is set. No arguments. Also after each reconnection.
  static constexpr std::string_view Connect = "connect";
  // A joined connection ended. One argument, the reason: "io server disconnect" (the server sent us
  // away: no reconnection), "transport close", "transport error", "ping timeout" or "parse error"
  // (the transport was lost: reconnection follows when allowed).
  static constexpr std::string_view Disconnect = "disconnect";
  // One argument, a message: a failed connection attempt (refused, timed out, TLS, rejected by the
  // server) or a protocol error from the server.
  static constexpr std::string_view Error = "error";
  // A reconnection attempt starts. One argument, its number from 1.
  static constexpr std::string_view ReconnectAttempt = "reconnect_attempt";
  // The last allowed attempt failed (or none was allowed); the manager is closed. No arguments.
  static constexpr std::string_view ReconnectFailed = "reconnect_failed";

  static bool IsReserved(std::string_view name) {
    return name == Connect || name == Disconnect || name == Error || name == ReconnectAttempt ||
           name == ReconnectFailed || name == "connect_error" || name == "disconnecting";
  }
};

}  // namespace sio
