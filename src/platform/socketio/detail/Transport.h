#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>

#include "platform/socketio/Address.h"
#include "platform/socketio/Value.h"

namespace sio::detail {

// What a transport reports, always from the I/O thread and never from inside Start, Send or Close.
// Nothing is reported once Close has been called.
struct TransportEvents {
  std::function<void()> onOpen;
  std::function<void(std::string)> onText;
  std::function<void(Bytes)> onBinary;
  // clean: the peer closed or hung up in order; message says what happened, for an error report.
  std::function<void(bool clean, std::string message)> onClosed;
};

struct TransportOptions {
  std::size_t maxMessageSize = std::size_t{16} << 20;
  std::chrono::milliseconds handshakeTimeout{5000};
  std::shared_ptr<boost::asio::ssl::context> tls;  // set for secure addresses
};

// One WebSocket connection (plain or TLS) to a socket.io server. I/O thread only.
class Transport {
 public:
  virtual ~Transport() = default;

  static std::shared_ptr<Transport> Create(boost::asio::io_context& io, const Address& address,
                                           TransportOptions options, TransportEvents events);

  // Resolves, connects, shakes hands (TLS, then WebSocket) and starts reading.
  virtual void Start() = 0;
  // Frames queue until the WebSocket is open and go out in order.
  virtual void SendText(std::string text) = 0;
  virtual void SendBinary(Bytes bytes) = 0;
  // Graceful: what is queued goes out, then a close handshake, within a second; otherwise the
  // socket is dropped at once (also when a graceful close is under way).
  virtual void Close(bool graceful) = 0;
};

// A TLS client context that checks certificates against the system's trust store, plus caFile when
// given.
std::shared_ptr<boost::asio::ssl::context> MakeTlsContext(const std::string& caFile);

}  // namespace sio::detail
