#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sio {

// A socket.io server address: "http://host:port/socket.io/" (or https, ws, wss). The secure forms
// connect over TLS with certificate and host-name checks.
struct Address {
  bool secure = false;
  std::string host;    // without brackets for IPv6
  std::uint16_t port = 0;
  std::string path;    // "/socket.io/"

  // Throws std::invalid_argument for anything that is not such an address, including characters
  // that would change the HTTP request made from it.
  static Address Parse(std::string_view url);

  // Whether host names this machine: "localhost", 127.0.0.0/8 or ::1 (with or without brackets).
  static bool IsLoopbackHost(std::string_view host);

  // The request target of the WebSocket handshake.
  std::string Target() const;
  // The Host header: host, and the port when it is not the scheme's default.
  std::string HostHeader() const;
};

}  // namespace sio
