#include "net/GameClient.h"

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "net/GameClientRequests.h"
#include "net/GameClientUi.h"
#include "net/Session.h"
#include "platform/core/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadWorker.h"
#include "platform/engine/Timers.h"
#include "platform/socketio/Address.h"
#include "platform/socketio/Events.h"

namespace {

constexpr double RetryCheckSeconds = 0.1;
// The reason of a disconnect after which the socket does not reconnect by itself.
constexpr std::string_view ServerDisconnectReason = "io server disconnect";

void ResetSession() {
  if (Session* session = Session::Instance()) session->Reset();
}

// The answers of a closed or lost connection never come: what waits for them is forgotten before
// anyone hears of the change, so the next login starts with a free queue.
void DropRequests() {
  if (GameClientRequests* requests = Singleton<GameClientRequests>::Instance()) requests->Drop();
}

}  // namespace

GameClient& GameClient::Instance() {
  if (GameClient* found = Singleton<GameClient>::Instance()) return *found;
  return eng::GameObject::Create("GameClient").AddComponent<GameClient>();
}

void GameClient::OnAwake() { eng::Object::DontDestroyOnLoad(GetGameObject()); }

void GameClient::SetAddress(std::string_view host, int port) {
  SetAddress(host, port, !sio::Address::IsLoopbackHost(host));
}

void GameClient::SetAddress(std::string_view host, int port, bool secure) {
  _address = (secure ? "https://" : "http://") + std::string(host) + ":" + std::to_string(port) + "/socket.io/";
}

void GameClient::Initialize() {
  if (_init) return;
  MainThreadWorker::Initialize();
  _connectionState = ConnectionStates::Disconnected;
  _init = true;
}

void GameClient::Connect() {
  if (_address.empty()) return;
  Initialize();
  if (_connectionState == ConnectionStates::Connected) return;
  ResetSession();
  CloseSocketManager();
  DropRequests();

  sio::ManagerOptions options = _connectionOptions;
  options.reconnection = true;
  options.reconnectionAttempts = DefaultReconnectionAttempts;
  options.timeout = std::chrono::milliseconds(5000);
  options.autoConnect = false;
  std::unique_ptr<sio::Manager> manager;
  try {
    manager = std::make_unique<sio::Manager>(_address, options);
  } catch (const std::exception& error) {
    // An address the socket cannot use (from the remote configuration) fails like an unreachable
    // server, so the start-up screen offers its retry rather than nothing happening.
    _connectionState = ConnectionStates::Disconnected;
    EventBus& bus = EventBus::Instance();
    bus.errorOccured.Raise(std::string(error.what()));
    bus.connectFailed.Raise();
    return;
  }
  sio::Socket& socket = manager->Socket();
  Listen(socket, sio::Events::Connect, &GameClient::OnConnect);
  Listen(socket, sio::Events::Disconnect, &GameClient::OnDisconnect);
  Listen(socket, sio::Events::Error, &GameClient::OnError);
  Listen(socket, sio::Events::ReconnectFailed, &GameClient::OnReconnectFailed);
  Listen(socket, "notify", &GameClient::OnNotify);
  _socketManager = std::move(manager);
  _socketManager->Open();

  _connectionState = ConnectionStates::Connecting;
  EventBus::Instance().connectStarted.Raise();
}

void GameClient::Disconnect() {
  if (!_socketManager) return;
  CloseSocketManager();
  DropRequests();
  _connectionState = ConnectionStates::Disconnected;
  ResetSession();
}

ConnectionStates GameClient::ConnectionState() {
  if (_connectionState == ConnectionStates::Disconnected && _socketManager && _socketManager->IsReconnecting()) {
    _connectionState = ConnectionStates::Reconnecting;
  }
  return _connectionState;
}

std::string GameClient::SocketId() const { return _socketManager ? _socketManager->Socket().Id() : std::string(); }

bool GameClient::SendRequest(EventType type, const std::optional<sio::Bytes>& data, PacketHandler onAck) {
  if (!_socketManager || !_socketManager->Socket().Connected()) return false;
  const std::uint64_t ackId = ++_nextAckId;
  _pendingAcks.emplace(ackId, std::move(onAck));
  std::vector<sio::Value> args;
  args.emplace_back(std::string(EventTypeExtensions::Name(type)));
  args.push_back(data ? sio::Binary(*data) : sio::Value(nullptr));
  // The socket holds only the number: the callback, and whatever it keeps alive, never leaves the
  // main thread.
  _socketManager->Socket().Emit(
      "request", std::move(args),
      [token = _lifetime.Token(), self = this, generation = _generation, ackId](const sio::Packet& ack) {
        MainThreadWorker::RunAsync([token, self, generation, ackId, ack] {
          if (token.IsAlive() && self->_generation == generation) self->OnAck(ackId, PacketReader(ack));
        });
      });
  return true;
}

void GameClient::Listen(sio::Socket& socket, std::string_view event, Handler handler) {
  socket.On(std::string(event),
            [token = _lifetime.Token(), self = this, generation = _generation, handler](const sio::Packet& packet) {
              MainThreadWorker::RunAsync([token, self, generation, handler, packet] {
                if (token.IsAlive() && self->_generation == generation) (self->*handler)(PacketReader(packet));
              });
            });
}

void GameClient::CloseSocketManager() {
  // Callbacks already queued for the main thread carry the old number and are ignored.
  ++_generation;
  _pendingAcks.clear();
  if (!_socketManager) return;
  _socketManager->Socket().Off();
  _socketManager->Close();
  _socketManager.reset();
}

void GameClient::OnConnect(const PacketReader&) {
  _connectionState = ConnectionStates::Logining;
  EventBus& bus = EventBus::Instance();
  bus.connectSucceed.Raise();
  bus.loginStarted.Raise();
  if (_loginStep) _loginStep();
}

void GameClient::OnDisconnect(const PacketReader& reader) {
  _connectionState = ConnectionStates::Disconnected;
  // The socket drops the acknowledgements of a lost connection; their callbacks go with them.
  _pendingAcks.clear();
  DropRequests();
  EventBus::Instance().disconnected.Raise();
  // Any other loss reconnects by itself and ends in a connect or in "reconnect_failed", whose
  // notice the main scene shows. The reason comes in order with those events; the socket's state
  // when the check runs does not: after a slow frame it may have given up already, and the retry
  // question would stand beside that notice.
  const auto reason = reader.args.empty() ? std::nullopt : PacketReader::Text(reader.args.front());
  if (reason != ServerDisconnectReason) return;
  eng::Timers::After(RetryCheckSeconds, [this] { CheckRetry(); }, eng::TimeMode::Realtime).AddTo(*this);
}

void GameClient::OnError(const PacketReader& reader) {
  const auto text = reader.args.empty() ? std::nullopt : PacketReader::Text(reader.args.front());
  EventBus::Instance().errorOccured.Raise(text.value_or(std::string()));
}

void GameClient::OnReconnectFailed(const PacketReader&) {
  _connectionState = ConnectionStates::Disconnected;
  EventBus::Instance().connectFailed.Raise();
}

void GameClient::OnNotify(const PacketReader& reader) {
  if (_notifyHandler) _notifyHandler(reader);
}

void GameClient::OnAck(std::uint64_t ackId, const PacketReader& reader) {
  auto found = _pendingAcks.find(ackId);
  if (found == _pendingAcks.end()) return;
  PacketHandler onAck = std::move(found->second);
  _pendingAcks.erase(found);
  if (onAck) onAck(reader);
}

void GameClient::CheckRetry() {
  // Not about a connection opened meanwhile.
  if (!_socketManager || !_socketManager->IsClosed()) return;
  GameClientUi* ui = GameClientUi::Current();
  if (!ui) return;
  ui->YesNo(Localization::Current().Get(RetryConnectKey), [token = _lifetime.Token(), this](GameClientUi::Result result) {
    if (!token.IsAlive()) return;
    if (result == GameClientUi::Result::Yes) {
      Connect();
    } else if (GameClientUi* current = GameClientUi::Current()) {
      current->ChangeScene("bootstrap");
    }
  });
}

void GameClient::OnApplicationPause(bool paused) {
  eng::Log::Platform(eng::LogLevel::Info, std::string("GameClient OnApplicationPause ") + (paused ? "True" : "False"));
  if (_socketManager) _socketManager->SetReconnectionAttempts(paused ? 0 : DefaultReconnectionAttempts);
}

void GameClient::OnDestroy() {
  _lifetime.End();
  CloseSocketManager();
}
