#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>

#include "platform/socketio/Address.h"
#include "platform/socketio/Manager.h"
#include "platform/socketio/PacketCodec.h"
#include "platform/socketio/Socket.h"
#include "platform/socketio/detail/Transport.h"

namespace sio::detail {

// The state machine behind a Manager and its Socket. The public methods may be called from any
// thread and hand their work to the I/O thread; everything else runs there.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(boost::asio::io_context& io, Address address, ManagerOptions options);

  void Open();
  void Close();
  // Closes for good and lets go of the handlers; the I/O loop then runs dry.
  void Shutdown();
  // The same, on the I/O thread itself.
  void ShutdownHere();

  void On(std::string event, Socket::Handler handler);
  void Off(std::string_view event);
  void OffAll();
  void Emit(std::string_view event, std::vector<Value> args, Socket::AckHandler ack);

  void SetReconnectionAttempts(int attempts) { _attemptsLimit.store(attempts); }
  int ReconnectionAttempts() const { return _attemptsLimit.load(); }
  ManagerState State() const;
  std::string SocketId() const;
  bool Connected() const { return _connected.load(); }
  bool AutoConnect() const { return _options.autoConnect; }

 private:
  enum class Phase {
    Idle,       // no transport
    Transport,  // TCP, TLS and WebSocket handshakes
    Handshake,  // waiting for the Engine.IO open packet
    Joining,    // namespace connect sent, waiting for its answer
    Connected,
  };

  void DoOpen();
  void DoClose(bool graceful);
  void DoEmit(std::uint64_t joined, EncodedPacket packet, std::optional<std::int64_t> id, Socket::AckHandler ack);

  void StartAttempt();
  void OnTransportOpen(std::uint64_t generation);
  void OnText(std::uint64_t generation, std::string text);
  void OnBinary(std::uint64_t generation, Bytes bytes);
  void OnTransportClosed(std::uint64_t generation, bool clean, std::string message);
  void OnEngineOpen(std::string_view json);
  void OnSocketPacket(const Packet& packet);
  void OnAck(const Packet& packet);

  void AttemptFailed(const std::string& message);
  void ConnectionLost(const std::string& reason, const std::string& message);
  void ServerDisconnected();
  void ProtocolViolation(const std::string& message);
  void ArmReconnectTimer();
  void OnReconnectTimer();
  void GiveUp();
  void DropTransport(bool graceful);
  void ForgetSocket();
  void ArmPingTimer();

  void SendText(std::string text);
  void SendPacket(EncodedPacket packet);
  void Raise(std::string_view event, std::vector<Value> args = {});
  void Raise(const Packet& packet);
  bool Silenced() const { return !_wantOpen.load(); }
  std::chrono::milliseconds ReconnectDelay(int attempt);

  boost::asio::io_context& _io;
  const Address _address;
  const ManagerOptions _options;
  std::shared_ptr<boost::asio::ssl::context> _tls;
  boost::asio::steady_timer _connectTimer;
  boost::asio::steady_timer _pingTimer;
  boost::asio::steady_timer _reconnectTimer;

  // I/O thread only.
  std::shared_ptr<Transport> _transport;
  std::vector<std::weak_ptr<Transport>> _leaving;  // closing gracefully; cut short at shutdown
  std::uint64_t _generation = 0;
  Phase _phase = Phase::Idle;
  bool _shutdown = false;
  int _attemptsMade = 0;
  std::chrono::milliseconds _pingWindow{0};
  PacketDecoder _decoder;
  std::map<std::int64_t, Socket::AckHandler> _acks;
  std::minstd_rand _random;

  // Shared with the calling threads.
  std::atomic<ManagerState> _state{ManagerState::Closed};
  std::atomic<bool> _wantOpen{false};  // Open() called and no Close() since
  std::atomic<bool> _connected{false};
  std::atomic<std::uint64_t> _joined{0};  // counts namespace joins: an emit belongs to one
  std::atomic<int> _attemptsLimit;
  std::atomic<std::int64_t> _nextAckId{0};
  mutable std::mutex _mutex;  // guards the two below
  std::string _socketId;
  std::map<std::string, std::vector<std::shared_ptr<const Socket::Handler>>, std::less<>> _handlers;
};

}  // namespace sio::detail
