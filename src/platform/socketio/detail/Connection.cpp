/*
 * Takes a connection through the Engine.IO and Socket.IO handshakes, then passes incoming packets
 * to handlers and outgoing events to the transport. Calls from other threads use the atomics or
 * the mutex and hand the rest to the I/O thread, which alone touches the transport, the timers and
 * the phase. Each attempt has a generation number, and callbacks that carry an older one are
 * ignored. Failures go to AttemptFailed before the namespace is joined and to ConnectionLost after
 * it; both drop the transport, raise events and retry if the options allow it.
 */
#include "platform/socketio/detail/Connection.h"

#include <algorithm>
#include <exception>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>

#include "platform/core/Log.h"
#include "platform/socketio/Events.h"
#include "platform/socketio/ProtocolError.h"

namespace sio::detail {
namespace {

namespace asio = boost::asio;
using boost::system::error_code;

// Engine.IO 4 packet types, the first character of a text frame.
constexpr char EioOpen = '0';
constexpr char EioClose = '1';
constexpr char EioPing = '2';
constexpr char EioPong = '3';
constexpr char EioMessage = '4';
constexpr char EioUpgrade = '5';
constexpr char EioNoop = '6';

// Ping settings beyond this are not a server we can keep a timely connection with.
constexpr std::int64_t MaxPingMillis = 10 * 60 * 1000;

void ReportHandlerFailure(std::string_view what, std::string_view detail) {
  eng::Log::Platform(eng::LogLevel::Error,
                     "socket.io: a handler of \"" + std::string(what) + "\" threw: " + std::string(detail));
}

// Keeps a callback's exception from leaving the I/O loop and from reaching the catch in OnText or
// OnBinary, which would take it for a protocol violation and end the connection.
template <class F>
void RunGuarded(std::string_view what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    ReportHandlerFailure(what, e.what());
  } catch (...) {
    ReportHandlerFailure(what, "unknown exception");
  }
}

}  // namespace

// The address and options are declared before _tls, so they are ready when its initializer reads
// them. MakeTlsContext may throw, and then the constructor does too; a plain address gets a null
// context.
Connection::Connection(asio::io_context& io, Address address, ManagerOptions options)
    : _io(io),
      _address(std::move(address)),
      _options(std::move(options)),
      _tls(_address.secure ? MakeTlsContext(_options.caFile) : nullptr),
      _connectTimer(io),
      _pingTimer(io),
      _reconnectTimer(io),
      _decoder(_options.maxMessageSize),
      _random(std::random_device{}()),
      _attemptsLimit(_options.reconnectionAttempts) {}

// ---- any thread ----

void Connection::Open() {
  // The flag changes at once and the work follows in the queue. If Close is called before the I/O
  // thread gets there, DoOpen finds the flag false and does nothing; after Close and then Open,
  // DoClose runs first and DoOpen starts afresh.
  _wantOpen.store(true);
  asio::post(_io, [self = shared_from_this()] { self->DoOpen(); });
}

void Connection::Close() {
  // From this moment Raise and OnAck stay silent, even before DoClose has run, so closing from
  // this side brings no Disconnect event.
  _wantOpen.store(false);
  asio::post(_io, [self = shared_from_this()] { self->DoClose(true); });
}

void Connection::Shutdown() {
  _wantOpen.store(false);
  asio::post(_io, [self = shared_from_this()] { self->ShutdownHere(); });
}

void Connection::ShutdownHere() {
  _wantOpen.store(false);
  _shutdown = true;
  DoClose(false);
  _reconnectTimer.cancel();
  // Transports still saying goodbye would keep the I/O loop busy until their grace time ends; a
  // second, abrupt Close ends them now.
  for (const auto& weak : _leaving) {
    if (auto transport = weak.lock()) transport->Close(false);
  }
  _leaving.clear();
  // Handlers may hold what their owner is tearing down; let go of them here, not whenever the
  // last reference to this object goes.
  std::map<std::string, std::vector<std::shared_ptr<const Socket::Handler>>, std::less<>> handlers;
  {
    std::lock_guard lock(_mutex);
    handlers.swap(_handlers);
  }
}

void Connection::On(std::string event, Socket::Handler handler) {
  if (!handler) return;
  // Shared, so that Raise can copy the list without copying the handlers, and one that Off removes
  // in mid-call lives until it returns.
  auto shared = std::make_shared<const Socket::Handler>(std::move(handler));
  std::lock_guard lock(_mutex);
  _handlers[std::move(event)].push_back(std::move(shared));
}

void Connection::Off(std::string_view event) {
  std::vector<std::shared_ptr<const Socket::Handler>> removed;  // released outside the lock
  std::lock_guard lock(_mutex);
  if (auto it = _handlers.find(event); it != _handlers.end()) {
    removed.swap(it->second);
    _handlers.erase(it);
  }
}

void Connection::OffAll() {
  // Declared before the lock and so destroyed after it is released: destroying a handler runs the
  // destructors of what it captured, and these may call a method that locks _mutex.
  std::map<std::string, std::vector<std::shared_ptr<const Socket::Handler>>, std::less<>> removed;
  std::lock_guard lock(_mutex);
  removed.swap(_handlers);
}

void Connection::Emit(std::string_view event, std::vector<Value> args, Socket::AckHandler ack) {
  // Not connected: dropped here, before the cost of encoding. The I/O thread checks again.
  if (!_connected.load()) return;
  // Remembers which join this event belongs to. If the connection is lost and joined again before
  // DoEmit runs, say from 3 to 4, the numbers differ and the event is dropped.
  const std::uint64_t joined = _joined.load();
  std::optional<std::int64_t> id;
  if (ack) id = _nextAckId.fetch_add(1);
  EncodedPacket packet = PacketCodec::EncodeEvent(event, std::move(args), id);
  // From a handler (already on the I/O thread) it goes out at once: no trip through the queue.
  asio::dispatch(_io, [self = shared_from_this(), joined, packet = std::move(packet), id, ack = std::move(ack)]() mutable {
    self->DoEmit(joined, std::move(packet), id, std::move(ack));
  });
}

ManagerState Connection::State() const { return Silenced() ? ManagerState::Closed : _state.load(); }

std::string Connection::SocketId() const {
  std::lock_guard lock(_mutex);
  return _socketId;
}

// ---- I/O thread ----

void Connection::DoOpen() {
  if (_shutdown || Silenced() || _state.load() != ManagerState::Closed) return;
  _attemptsMade = 0;
  _state.store(ManagerState::Opening);
  StartAttempt();
}

void Connection::DoClose(bool graceful) {
  // Sends "41" to leave the namespace. This must precede DropTransport, which releases the
  // transport and resets the phase.
  if (_phase == Phase::Connected) SendText(std::string(1, EioMessage) + "1");
  DropTransport(graceful);
  _reconnectTimer.cancel();
  _attemptsMade = 0;
  _state.store(ManagerState::Closed);
}

void Connection::DoEmit(std::uint64_t joined, EncodedPacket packet, std::optional<std::int64_t> id,
                        Socket::AckHandler ack) {
  // An emit made for a connection that has since been lost is not replayed on the next one.
  if (_phase != Phase::Connected || joined != _joined.load()) return;
  if (id) _acks.emplace(*id, std::move(ack));
  SendPacket(std::move(packet));
}

void Connection::StartAttempt() {
  const std::uint64_t generation = ++_generation;
  _decoder.Reset();
  _phase = Phase::Transport;

  // Weak, because this object owns the transport: strong pointers in its callbacks would form a
  // cycle and keep both alive.
  std::weak_ptr<Connection> weak = weak_from_this();
  TransportEvents events;
  events.onOpen = [weak, generation] {
    if (auto self = weak.lock()) self->OnTransportOpen(generation);
  };
  events.onText = [weak, generation](std::string text) {
    if (auto self = weak.lock()) self->OnText(generation, std::move(text));
  };
  events.onBinary = [weak, generation](Bytes bytes) {
    if (auto self = weak.lock()) self->OnBinary(generation, std::move(bytes));
  };
  events.onClosed = [weak, generation](bool clean, std::string message) {
    if (auto self = weak.lock()) self->OnTransportClosed(generation, clean, std::move(message));
  };
  _transport = Transport::Create(_io, _address, TransportOptions{_options.maxMessageSize, _options.timeout, _tls},
                                 std::move(events));

  _connectTimer.expires_after(_options.timeout);
  _connectTimer.async_wait([weak, generation](const error_code& ec) {
    auto self = weak.lock();
    // Cancelling a timer does not recall a completion already queued, hence the phase test: the
    // join may have finished just before this runs.
    if (ec || !self || self->_generation != generation || self->_phase == Phase::Connected) return;
    self->AttemptFailed("connection timed out after " + std::to_string(self->_options.timeout.count()) + " ms");
  });
  _transport->Start();
}

void Connection::OnTransportOpen(std::uint64_t generation) {
  if (generation != _generation) return;
  _phase = Phase::Handshake;
}

void Connection::OnText(std::uint64_t generation, std::string text) {
  if (generation != _generation) return;
  try {
    // Any frame proves the server alive, so the wait starts over. During the handshake the window
    // is still zero or left from the last connection, and the connect timer keeps watch instead.
    if (_phase != Phase::Handshake) ArmPingTimer();
    if (text.empty()) throw ProtocolError("Engine.IO: empty text frame");
    const std::string_view body = std::string_view(text).substr(1);
    switch (text[0]) {
      case EioOpen:
        if (_phase != Phase::Handshake) throw ProtocolError("Engine.IO: a second open packet");
        return OnEngineOpen(body);
      case EioClose:
        if (_phase == Phase::Connected) return ConnectionLost("transport close", "");
        return AttemptFailed("the server closed the connection");
      case EioPing:
        if (_phase == Phase::Handshake) throw ProtocolError("Engine.IO: ping before the open packet");
        return SendText(std::string(1, EioPong) + std::string(body));
      case EioPong:
      case EioUpgrade:
      case EioNoop:
        if (_phase == Phase::Handshake) throw ProtocolError("Engine.IO: packet before the open packet");
        return;
      case EioMessage: {
        if (_phase == Phase::Handshake) throw ProtocolError("Engine.IO: message before the open packet");
        if (auto packet = _decoder.DecodeText(body)) OnSocketPacket(*packet);
        return;
      }
      default:
        throw ProtocolError(std::string("Engine.IO: unknown packet type '") + text[0] + "'");
    }
  } catch (const std::exception& e) {
    // If the connection was dropped while this frame was handled, the error belongs to the past
    // and must not fail what came after.
    if (generation == _generation) ProtocolViolation(e.what());
  }
}

void Connection::OnBinary(std::uint64_t generation, Bytes bytes) {
  if (generation != _generation) return;
  try {
    if (_phase != Phase::Handshake) ArmPingTimer();
    if (_phase == Phase::Handshake) throw ProtocolError("Engine.IO: binary frame before the open packet");
    if (auto packet = _decoder.DecodeBinary(std::move(bytes))) OnSocketPacket(*packet);
  } catch (const std::exception& e) {
    if (generation == _generation) ProtocolViolation(e.what());
  }
}

void Connection::OnTransportClosed(std::uint64_t generation, bool clean, std::string message) {
  if (generation != _generation) return;
  if (_phase == Phase::Connected) return ConnectionLost(clean ? "transport close" : "transport error", clean ? "" : message);
  AttemptFailed(message);
}

void Connection::OnEngineOpen(std::string_view json) {
  const Value open = Value::parse(json, nullptr, /*allow_exceptions=*/false);
  if (!open.is_object()) throw ProtocolError("Engine.IO: the open packet is not a JSON object");
  const auto sid = open.find("sid");
  const auto interval = open.find("pingInterval");
  const auto timeout = open.find("pingTimeout");
  if (sid == open.end() || !sid->is_string()) throw ProtocolError("Engine.IO: the open packet has no sid");
  // Both bounds are checked before the two values are added, so the sum is at most 600000 + 600000
  // ms and cannot overflow.
  auto validPing = [&](Value::const_iterator it) {
    return it != open.end() && it->is_number_integer() && *it > 0 && *it <= MaxPingMillis;
  };
  if (!validPing(interval) || !validPing(timeout)) {
    throw ProtocolError("Engine.IO: the open packet has no valid pingInterval and pingTimeout");
  }
  // Silence may last one ping interval plus the timeout: 25000 and 20000 give a window of 45000
  // ms.
  _pingWindow = std::chrono::milliseconds(interval->get<std::int64_t>() + timeout->get<std::int64_t>());
  _phase = Phase::Joining;
  ArmPingTimer();
  SendText(std::string(1, EioMessage) + "0");
}

void Connection::OnSocketPacket(const Packet& packet) {
  if (packet.Namespace() != "/") return;  // only the default namespace is joined
  switch (packet.Type()) {
    case PacketType::Connect: {
      if (_phase != Phase::Joining) return;
      const auto& args = packet.Arguments();
      const Value* sid = nullptr;
      if (!args.empty() && args[0].is_object()) {
        if (auto it = args[0].find("sid"); it != args[0].end() && it->is_string()) sid = &*it;
      }
      if (!sid) throw ProtocolError("socket.io: the namespace's connect packet has no sid");
      _connectTimer.cancel();
      _phase = Phase::Connected;
      _attemptsMade = 0;
      {
        std::lock_guard lock(_mutex);
        _socketId = sid->get<std::string>();
      }
      // Emit on another thread reads _connected and then _joined, so the count goes up first:
      // whoever sees true also sees the new number. The other way round, an early event could
      // carry the old number and be dropped by DoEmit. Connect is raised last, so its handlers can
      // already emit and read the id.
      _joined.fetch_add(1);
      _connected.store(true);
      _state.store(ManagerState::Open);
      return Raise(Events::Connect);
    }
    case PacketType::ConnectError: {
      if (_phase != Phase::Joining) return;
      const Value& data = packet.Arguments().front();
      std::string message = data.is_string() ? data.get<std::string>() : "";
      if (data.is_object()) {
        if (auto it = data.find("message"); it != data.end() && it->is_string()) message = it->get<std::string>();
      }
      return AttemptFailed("the server refused the connection: " + (message.empty() ? data.dump() : message));
    }
    case PacketType::Disconnect:
      // After the join, a disconnect from the server is final and not retried; before it, it
      // counts as a failed attempt, which may be.
      if (_phase == Phase::Connected) return ServerDisconnected();
      return AttemptFailed("the server refused the connection");
    case PacketType::Event:
    case PacketType::BinaryEvent:
      // Reserved names belong to the events raised here; let through, a server event would look
      // the same to their handlers.
      if (Events::IsReserved(packet.EventName())) {
        throw ProtocolError("socket.io: the server sent the reserved event \"" + packet.EventName() + "\"");
      }
      if (_phase != Phase::Connected) return;
      return Raise(packet);
    case PacketType::Ack:
    case PacketType::BinaryAck:
      if (_phase != Phase::Connected) return;
      return OnAck(packet);
  }
}

void Connection::OnAck(const Packet& packet) {
  const auto it = _acks.find(*packet.Id());
  if (it == _acks.end()) return;  // answered twice, or never asked for
  // Taken out of the map before it runs: a second answer finds nothing, and an Emit made inside
  // the callback can add to _acks freely.
  Socket::AckHandler ack = std::move(it->second);
  _acks.erase(it);
  if (Silenced()) return;
  RunGuarded("ack", [&] { ack(packet); });
}

// Ends an attempt that never joined. The first attempt is not counted, so with a limit of 3 the
// count is 0, 1 and 2 at the first three failures and a retry follows each; at the fourth it is 3
// and GiveUp runs. With reconnection off, only Error is raised.
void Connection::AttemptFailed(const std::string& message) {
  DropTransport(false);
  const bool retry = _options.reconnection && !_shutdown;
  const bool attemptsLeft = _attemptsMade < _attemptsLimit.load();
  _state.store(retry && attemptsLeft ? ManagerState::Reconnecting : ManagerState::Closed);
  Raise(Events::Error, {message});
  if (!retry || _shutdown) return;
  if (attemptsLeft) return ArmReconnectTimer();
  GiveUp();
}

void Connection::ConnectionLost(const std::string& reason, const std::string& message) {
  DropTransport(false);
  ForgetSocket();
  const bool retry = _options.reconnection && !_shutdown;
  const bool attemptsLeft = _attemptsLimit.load() > 0;
  _attemptsMade = 0;
  _state.store(retry && attemptsLeft ? ManagerState::Reconnecting : ManagerState::Closed);
  if (!message.empty()) Raise(Events::Error, {message});
  Raise(Events::Disconnect, {reason});
  if (!retry || _shutdown) return;
  if (attemptsLeft) return ArmReconnectTimer();
  GiveUp();
}

// Does not retry, whatever the options: a new Open is needed. _wantOpen stays true, so the
// Disconnect event still gets through.
void Connection::ServerDisconnected() {
  DropTransport(false);
  ForgetSocket();
  _state.store(ManagerState::Closed);
  Raise(Events::Disconnect, {"io server disconnect"});
}

void Connection::ProtocolViolation(const std::string& message) {
  if (_phase == Phase::Connected) return ConnectionLost("parse error", message);
  AttemptFailed(message);
}

void Connection::ArmReconnectTimer() {
  const auto delay = ReconnectDelay(++_attemptsMade);
  _reconnectTimer.expires_after(delay);
  _reconnectTimer.async_wait([weak = weak_from_this()](const error_code& ec) {
    if (ec) return;
    if (auto self = weak.lock()) self->OnReconnectTimer();
  });
}

// Starts the retry that ArmReconnectTimer has already counted. With 3 counted, a limit of 3 lets
// it go ahead, while a limit lowered to 2 during the wait gives up.
void Connection::OnReconnectTimer() {
  if (_shutdown || _state.load() != ManagerState::Reconnecting) return;
  // The limit may have dropped while we waited (the app was paused).
  if (_attemptsMade > _attemptsLimit.load()) return GiveUp();
  Raise(Events::ReconnectAttempt, {_attemptsMade});
  if (_state.load() != ManagerState::Reconnecting) return;  // closed from the handler
  StartAttempt();
}

void Connection::GiveUp() {
  _attemptsMade = 0;
  _state.store(ManagerState::Closed);
  Raise(Events::ReconnectFailed);
}

void Connection::DropTransport(bool graceful) {
  ++_generation;  // whatever the old transport still reports is stale
  _connectTimer.cancel();
  _pingTimer.cancel();
  if (_transport) {
    _transport->Close(graceful);
    // Kept weakly: its pending operations hold the transport until the goodbye is over, and
    // ShutdownHere can still reach it through this list.
    if (graceful) {
      std::erase_if(_leaving, [](const auto& weak) { return weak.expired(); });
      _leaving.push_back(_transport);
    }
    _transport.reset();
  }
  _decoder.Reset();
  _phase = Phase::Idle;
  ForgetSocket();
}

void Connection::ForgetSocket() {
  _connected.store(false);
  _acks.clear();  // never called: the answers can no longer come
  std::lock_guard lock(_mutex);
  _socketId.clear();
}

void Connection::ArmPingTimer() {
  if (_pingWindow.count() <= 0) return;
  const std::uint64_t generation = _generation;
  _pingTimer.expires_after(_pingWindow);
  _pingTimer.async_wait([weak = weak_from_this(), generation](const error_code& ec) {
    auto self = weak.lock();
    if (ec || !self || self->_generation != generation) return;
    if (self->_phase == Phase::Connected) return self->ConnectionLost("ping timeout", "");
    self->AttemptFailed("the server stopped answering (ping timeout)");
  });
}

void Connection::SendText(std::string text) {
  if (_transport) _transport->SendText(std::move(text));
}

void Connection::SendPacket(EncodedPacket packet) {
  if (!_transport) return;
  // Only the text frame takes the message prefix: 2["hi"] leaves as 42["hi"]. The attachments are
  // queued right behind it, so no other frame comes between.
  packet.text.insert(packet.text.begin(), EioMessage);
  _transport->SendText(std::move(packet.text));
  for (auto& attachment : packet.attachments) _transport->SendBinary(std::move(attachment));
}

void Connection::Raise(std::string_view event, std::vector<Value> args) {
  Raise(Packet(PacketType::Event, std::string(event), std::move(args)));
}

// Copies the list under the lock and calls the handlers outside it, since a handler may itself
// call On, Off or SocketId, which lock the same mutex.
void Connection::Raise(const Packet& packet) {
  if (Silenced()) return;
  std::vector<std::shared_ptr<const Socket::Handler>> handlers;
  {
    std::lock_guard lock(_mutex);
    if (auto it = _handlers.find(packet.EventName()); it != _handlers.end()) handlers = it->second;
  }
  for (const auto& handler : handlers) {
    if (Silenced()) return;
    RunGuarded(packet.EventName(), [&] { (*handler)(packet); });
  }
}

// Doubles the base with each attempt up to the maximum, then spreads it at random. With 1000 and
// 5000 ms the waits are 1000, 2000, 4000 and then 5000; a factor of 0.5 turns 2000 into something
// from 1000 to 3000. The shift stops at 30, so a long series of failures cannot overflow it.
std::chrono::milliseconds Connection::ReconnectDelay(int attempt) {
  const double base = static_cast<double>(_options.reconnectionDelay.count());
  const double max = static_cast<double>(_options.reconnectionDelayMax.count());
  double delay = std::min(base * static_cast<double>(std::uint64_t{1} << std::min(attempt - 1, 30)), max);
  const double spread = std::clamp(_options.randomizationFactor, 0.0, 1.0);
  if (spread > 0) {
    std::uniform_real_distribution<double> jitter(-spread, spread);
    delay = std::min(delay * (1.0 + jitter(_random)), max);
  }
  return std::chrono::milliseconds(static_cast<std::int64_t>(std::max(delay, 0.0)));
}

}  // namespace sio::detail
