/*
 * Plays the server's side of a socket.io connection without a thread of its own: the loop moves
 * only while a call here runs it through RunUntil. AcceptRaw takes a TCP connection, and Accept
 * hands it to a FakeConnection, which does the WebSocket handshake and then keeps one read
 * pending. Frames that arrive are queued for Read, Expect and WaitClosed, while sends are
 * synchronous. A connection uses its server's io_context, so it must be destroyed before the
 * server.
 */
#include "platform/socketio/support/FakeServer.h"

#include <stdexcept>

#include <boost/asio/buffer.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/websocket.hpp>

namespace siotest {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;
using boost::system::error_code;

FakeConnection::FakeConnection(asio::io_context& io, tcp::socket socket) : _io(io), _ws(std::move(socket)) {
  _ws.read_message_max(64 << 20);
  bool done = false;
  error_code result;
  _ws.async_accept([&](const error_code& ec) {
    result = ec;
    done = true;
  });
  // The handler writes to locals of this constructor, so it must have run before they go. On
  // failure, closing the socket makes it complete, and the second RunUntil gives it the time to do
  // so.
  if (!RunUntil(_io, [&] { return done; }, 5s) || result) {
    beast::get_lowest_layer(_ws).close();
    RunUntil(_io, [&] { return done; }, 1s);
    _closed = true;
    return;
  }
  _accepted = true;
  ReadLoop();
}

FakeConnection::~FakeConnection() {
  Drop();
  // The pending read refers to this object and its buffer. Drop() makes it fail, and the loop has
  // to run until that has been delivered.
  RunUntil(_io, [&] { return !_reading; }, 2s);
}

// Starts one read, whose handler queues the frame and calls this again. _reading is true while a
// read is outstanding, which the destructor relies on.
void FakeConnection::ReadLoop() {
  if (_closed) return;
  _reading = true;
  _ws.async_read(_buffer, [this](const error_code& ec, std::size_t) {
    _reading = false;
    if (ec) {
      _closed = true;
      return;
    }
    _frames.push_back(Frame{!_ws.got_text(), beast::buffers_to_string(_buffer.data())});
    // Empties the buffer after the copy; otherwise the next message would be appended to this one.
    _buffer.consume(_buffer.size());
    ReadLoop();
  });
}

void FakeConnection::SendText(const std::string& text) {
  if (_closed) return;
  _ws.text(true);
  error_code ignored;
  _ws.write(asio::buffer(text), ignored);
}

void FakeConnection::SendBinary(const sio::Bytes& bytes) {
  if (_closed) return;
  _ws.binary(true);
  error_code ignored;
  _ws.write(asio::buffer(bytes), ignored);
}

std::optional<Frame> FakeConnection::Read(std::chrono::milliseconds timeout) {
  RunUntil(_io, [&] { return !_frames.empty() || _closed; }, timeout);
  // Frames that came in before the connection closed are still handed out afterwards.
  if (_frames.empty()) return std::nullopt;
  Frame frame = std::move(_frames.front());
  _frames.pop_front();
  return frame;
}

bool FakeConnection::Expect(const std::string& text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Works out the time left on each pass, so skipped frames do not extend the total wait.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    auto frame = Read(left);
    if (!frame) return false;
    if (!frame->binary && frame->data == text) return true;
  }
}

bool FakeConnection::WaitClosed(std::chrono::milliseconds timeout) {
  return RunUntil(_io, [&] {
    // Throws away unread frames, so a later Read() will not find them.
    _frames.clear();
    return _closed;
  }, timeout);
}

void FakeConnection::Handshake(const std::string& sid, int pingInterval, int pingTimeout) {
  SendText(R"(0{"sid":"engine-sid","upgrades":[],"pingInterval":)" + std::to_string(pingInterval) +
           R"(,"pingTimeout":)" + std::to_string(pingTimeout) + R"(,"maxPayload":1000000})");
  if (!Expect("40")) throw std::runtime_error("the client did not join the namespace");
  SendText(R"(40{"sid":")" + sid + R"("})");
}

void FakeConnection::Drop() {
  error_code ignored;
  beast::get_lowest_layer(_ws).shutdown(tcp::socket::shutdown_both, ignored);
  beast::get_lowest_layer(_ws).close(ignored);
  _closed = true;
}

// Port 0 lets the system pick a free port, which is then read back for Address().
FakeServer::FakeServer() : _acceptor(_io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
  _port = _acceptor.local_endpoint().port();
}

FakeServer::~FakeServer() {
  error_code ignored;
  _acceptor.close(ignored);
}

std::optional<tcp::socket> FakeServer::AcceptRaw(std::chrono::milliseconds timeout) {
  tcp::socket socket(_io);
  bool done = false;
  error_code result;
  _acceptor.async_accept(socket, [&](const error_code& ec) {
    result = ec;
    done = true;
  });
  if (!RunUntil(_io, [&] { return done; }, timeout)) {
    // The pending accept refers to the local socket and flags, so it is cancelled and its handler
    // run before they go out of scope.
    _acceptor.cancel();
    RunUntil(_io, [&] { return done; }, 1s);
    return std::nullopt;
  }
  if (result) return std::nullopt;
  return socket;
}

std::unique_ptr<FakeConnection> FakeServer::Accept(std::chrono::milliseconds timeout) {
  auto socket = AcceptRaw(timeout);
  if (!socket) return nullptr;
  return std::make_unique<FakeConnection>(_io, std::move(*socket));
}

}  // namespace siotest
