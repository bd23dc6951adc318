#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

#include "platform/socketio/Value.h"

namespace siotest {

using namespace std::chrono_literals;

struct Frame {
  bool binary = false;
  std::string data;
};

// One client seen by FakeServer. Every call runs the server's loop on the test thread until it is
// done or its time is up.
class FakeConnection {
 public:
  FakeConnection(boost::asio::io_context& io, boost::asio::ip::tcp::socket socket);
  ~FakeConnection();

  void SendText(const std::string& text);
  void SendBinary(const sio::Bytes& bytes);
  // The next frame from the client; nothing on time-out or once it has gone.
  std::optional<Frame> Read(std::chrono::milliseconds timeout = 5s);
  // Reads until a text frame equal to text (pongs and the like in between are skipped).
  bool Expect(const std::string& text, std::chrono::milliseconds timeout = 5s);
  // True once the client has closed or dropped the connection.
  bool WaitClosed(std::chrono::milliseconds timeout = 5s);
  // Engine.IO open, the client's "40", the namespace's answer.
  void Handshake(const std::string& sid = "nsp-sid", int pingInterval = 25000, int pingTimeout = 20000);
  // Drops the TCP connection without a goodbye.
  void Drop();

 private:
  void ReadLoop();

  boost::asio::io_context& _io;
  boost::beast::websocket::stream<boost::asio::ip::tcp::socket> _ws;
  boost::beast::flat_buffer _buffer;
  std::deque<Frame> _frames;
  bool _reading = false;
  bool _closed = false;
  bool _accepted = false;
};

// A scripted socket.io server in the test's own process, on 127.0.0.1 with a free port: the test
// says frame by frame what the server sends, malformed frames included.
class FakeServer {
 public:
  FakeServer();
  ~FakeServer();

  int Port() const { return _port; }
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(_port) + "/socket.io/"; }

  // The next client, with the WebSocket handshake done; null when none came in time.
  std::unique_ptr<FakeConnection> Accept(std::chrono::milliseconds timeout = 5s);
  // The next TCP connection, left without a handshake.
  std::optional<boost::asio::ip::tcp::socket> AcceptRaw(std::chrono::milliseconds timeout = 5s);
  boost::asio::io_context& Io() { return _io; }

 private:
  boost::asio::io_context _io;
  boost::asio::ip::tcp::acceptor _acceptor;
  int _port = 0;
};

// Runs io until done() holds or the time is up; true when done.
template <class Done>
bool RunUntil(boost::asio::io_context& io, Done done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  io.restart();
  while (!done()) {
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return false;
    if (io.run_one_for(left) == 0 && io.stopped()) {
      io.restart();  // nothing under way: the condition waits on another thread
      std::this_thread::sleep_for(1ms);
    }
  }
  return true;
}

}  // namespace siotest
