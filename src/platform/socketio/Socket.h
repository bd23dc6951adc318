#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/socketio/Events.h"
#include "platform/socketio/Packet.h"
#include "platform/socketio/Value.h"

namespace sio {

namespace detail {
class Connection;
}

// The default namespace "/" of a Manager's connection. Owned by its Manager; every method may be
// called from any thread.
//
// Handlers and acknowledgement callbacks run on the Manager's I/O thread, never on the caller's.
// They must not block: hand the packet over (e.g. to the main thread's work queue) and return.
// An exception escaping one is caught and written to the platform log.
class Socket {
 public:
  // A server event or one of the Events; the packet carries its name and arguments.
  using Handler = std::function<void(const Packet& packet)>;
  // The server's acknowledgement of an Emit: a packet of type Ack or BinaryAck.
  using AckHandler = std::function<void(const Packet& ack)>;

  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket();

  // Adds a handler; several may listen to one event and run in the order they were added.
  void On(std::string event, Handler handler);
  // Removes the handlers of one event, or all of them. A handler already running may finish, so a
  // handler must not rely on Off to stop a call that has begun.
  void Off(std::string_view event);
  void Off();

  // Sends an event. Byte arrays among the arguments travel as binary attachments. While the socket
  // is not connected the event is dropped (never kept for later) and its ack never runs; so is the
  // ack of a connection that is lost before the answer comes. Throws std::invalid_argument for text
  // that is not UTF-8.
  void Emit(std::string_view event, std::vector<Value> args = {}, AckHandler ack = {});

  // The namespace's socket id given by the server on joining; empty while not connected.
  std::string Id() const;
  bool Connected() const;

 private:
  friend class Manager;
  explicit Socket(std::shared_ptr<detail::Connection> connection);

  std::shared_ptr<detail::Connection> _connection;
};

}  // namespace sio
