#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/socketio/Socket.h"

namespace sio {

namespace detail {
class Connection;
struct IoRuntime;
}  // namespace detail

struct ManagerOptions {
  bool reconnection = true;
  // Reconnection attempts after a lost transport or a failed first open; 0 gives up at once.
  int reconnectionAttempts = 5;
  // Delay before attempt n: reconnectionDelay * 2^(n-1), capped at reconnectionDelayMax, then
  // spread by +/- randomizationFactor (and capped again). With the defaults: about 1 s, 2 s, 4 s, 5 s,
  // 5 s, so that clients dropped together do not return together.
  std::chrono::milliseconds reconnectionDelay{1000};
  std::chrono::milliseconds reconnectionDelayMax{5000};
  double randomizationFactor = 0.5;
  // Limit on one connection attempt, from the TCP connect to the namespace's answer.
  std::chrono::milliseconds timeout{5000};
  // Open at construction instead of waiting for Open().
  bool autoConnect = false;
  // Largest WebSocket message, and largest sum of one packet's attachments, accepted from the
  // server. Big enough for a login answer that carries a whole balance document.
  std::size_t maxMessageSize = std::size_t{16} << 20;
  // A PEM file of extra trusted certificates for https addresses (a private server, tests).
  std::string caFile;
};

enum class ManagerState {
  Closed,        // not opened yet, closed by us, sent away by the server, or out of attempts
  Opening,       // the first connection attempt is under way
  Open,          // connected (the namespace may still be joining)
  Reconnecting,  // waiting for, or making, a reconnection attempt
};

// A socket.io client connection (Engine.IO 4 over WebSocket, Socket.IO 5) with automatic
// reconnection, running on an I/O thread of its own.
//
// Calls may come from any thread; they are handed to the I/O thread and return at once. Every
// handler runs on the I/O thread (see Socket). Closing or destroying is safe at any time, also from
// inside a handler: after Close() returns no new handler starts (one already running may finish), and
// after the destructor returns none runs and the connection is gone.
//
// Reconnection follows a lost transport or a failed first open, never a disconnect by the server
// ("io server disconnect") or by Close(). A failed attempt raises "error"; after the last one comes
// "reconnect_failed" and the closed state.
class Manager {
 public:
  // Address: "http://host:port/socket.io/", or https for TLS with certificate and host-name checks.
  // Throws std::invalid_argument for a bad address and std::runtime_error when TLS cannot be set up.
  explicit Manager(std::string_view address, ManagerOptions options = {});
  // Drops the connection (without the goodbye of Close) and waits for the I/O thread, which takes
  // as long as a handler under way, or a host-name lookup under way, still needs.
  ~Manager();
  Manager(const Manager&) = delete;
  Manager& operator=(const Manager&) = delete;

  // Connects, unless a connection is open or under way.
  void Open();
  // Says goodbye to the server when connected and closes; no event is raised for it, and pending
  // acks are dropped. Open() may follow.
  void Close();

  sio::Socket& Socket() { return *_socket; }

  // Takes effect from the next attempt on, also during a reconnection (0 ends it).
  void SetReconnectionAttempts(int attempts);
  int ReconnectionAttempts() const;

  ManagerState State() const;
  bool IsReconnecting() const { return State() == ManagerState::Reconnecting; }
  bool IsClosed() const { return State() == ManagerState::Closed; }

 private:
  std::shared_ptr<detail::IoRuntime> _io;
  std::shared_ptr<detail::Connection> _connection;
  std::unique_ptr<sio::Socket> _socket;
  std::thread _thread;
};

}  // namespace sio
