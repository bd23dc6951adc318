#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "foundation/singletons/Singleton.h"
#include "net/ConnectionStates.h"
#include "net/PacketReader.h"
#include "net/builders/GameClientBattle.h"
#include "net/builders/GameClientCards.h"
#include "net/builders/GameClientLobby.h"
#include "net/builders/GameClientMail.h"
#include "net/builders/GameClientProfile.h"
#include "net/builders/GameClientShop.h"
#include "platform/engine/Lifetime.h"
#include "platform/socketio/Manager.h"
#include "protocol/EventType.h"

// The client's one connection to the game server: socket.io over WebSocket. Main thread only;
// the socket's callbacks arrive on its I/O thread and are handed to MainThreadWorker, tagged with
// the connection they belong to, so that nothing of a closed connection reaches the game.
// The request builders of each domain come from its base class.
class GameClient final : public Singleton<GameClient>,
                         public GameClientMail,
                         public GameClientProfile,
                         public GameClientLobby,
                         public GameClientBattle,
                         public GameClientCards,
                         public GameClientShop {
 public:
  static constexpr int DefaultReconnectionAttempts = 5;
  static constexpr std::string_view RetryConnectKey = "CONTEXT_MESSAGE_POPUP_RETRY_CONNECT";

  using PacketHandler = std::function<void(const PacketReader&)>;

  // The one in the scene; made on an object "GameClient", kept across scene loads, when there is
  // none. Needs a running engine.
  static GameClient& Instance();

  // The server: "https://{host}:{port}/socket.io/", with the certificate and the host name checked,
  // since the login's credentials travel over it; "http://" for this machine (local play).
  void SetAddress(std::string_view host, int port);
  // The same with the choice made by the caller (a test of TLS against a local server).
  void SetAddress(std::string_view host, int port, bool secure);
  const std::string& Address() const { return _address; }

  // Once: makes the main-thread worker and sets Disconnected. (The request pipeline runs its own
  // step, on this object.)
  void Initialize();
  bool IsInitialized() const { return _init; }

  // Opens a new connection to the address (nothing without one). A connection still present is
  // closed first and its callbacks are dropped, so the login runs once, for the new one only.
  void Connect();
  // Closes the connection for good: no reconnection, no callback of it runs any more.
  void Disconnect();

  // The stored state; while it is Disconnected and an automatic reconnection is under way, it
  // becomes Reconnecting.
  ConnectionStates ConnectionState();
  void SetConnectionState(ConnectionStates state) { _connectionState = state; }

  // The socket id the server gave the current socket; empty without a connection.
  std::string SocketId() const;
  // The current connection, or null.
  sio::Manager* SocketManager() const { return _socketManager.get(); }

  // Emits "request" with the type's wire name and the message bytes (null when there are none)
  // and hands the acknowledgement to onAck on the main thread. False, and nothing sent, when the
  // socket is not connected. onAck never runs for a connection that is closed or lost first.
  bool SendRequest(EventType type, const std::optional<sio::Bytes>& data, PacketHandler onAck);

  // The login that follows every connect, once the state is Logining and connectSucceed and
  // loginStarted are raised; the login flow installs it.
  void SetLoginStep(std::function<void()> step) { _loginStep = std::move(step); }
  // Receives every "notify" push; the push dispatch installs it.
  void SetNotifyHandler(PacketHandler handler) { _notifyHandler = std::move(handler); }

  // Options for the connections opened from now on. The game's own always win: WebSocket,
  // reconnection on, 5 attempts, 5000 ms to connect, no opening at creation. The rest (delays
  // between attempts, read limit, trusted certificates) is taken from here.
  void SetConnectionOptions(const sio::ManagerOptions& options) { _connectionOptions = options; }

 private:
  void OnAwake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  using Handler = void (GameClient::*)(const PacketReader&);
  // Registers a handler that reaches the main thread for this connection's generation only.
  void Listen(sio::Socket& socket, std::string_view event, Handler handler);
  // Removes every handler and closes the connection; what is still queued of it is ignored.
  void CloseSocketManager();

  void OnConnect(const PacketReader& reader);
  void OnDisconnect(const PacketReader& reader);
  void OnError(const PacketReader& reader);
  void OnReconnectFailed(const PacketReader& reader);
  void OnNotify(const PacketReader& reader);
  void OnAck(std::uint64_t ackId, const PacketReader& reader);
  void CheckRetry();

  bool _init = false;
  std::string _address;
  std::unique_ptr<sio::Manager> _socketManager;
  ConnectionStates _connectionState = ConnectionStates::Disconnected;

  // Every connection gets a new number; callbacks carry theirs and are ignored once it is old.
  std::uint64_t _generation = 0;
  std::uint64_t _nextAckId = 0;
  // Acknowledgement callbacks stay here, on the main thread, until their answer comes or the
  // connection ends; the socket only knows their number.
  std::unordered_map<std::uint64_t, PacketHandler> _pendingAcks;
  sio::ManagerOptions _connectionOptions;
  std::function<void()> _loginStep;
  PacketHandler _notifyHandler;
  eng::LifetimeSource _lifetime;
};
