/*
 * Ties the request pipeline to the game client: the frame's request stage steps the pipeline,
 * which reads the connection and sends through a channel that looks up GameClient afresh on every
 * call.
 */
#include "net/GameClientRequests.h"

#include "net/GameClient.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

// The game client's connection as the pipeline sees it.
class GameClientRequests::Channel final : public RequestChannel {
 public:
  bool IsOpen() const override {
    sio::Manager* manager = GameClient::Instance().SocketManager();
    return manager != nullptr && manager->Socket().Connected();
  }
  ConnectionStates ReadConnectionState() override { return GameClient::Instance().ConnectionState(); }
  void Send(EventType type, const std::optional<sio::Bytes>& data, AckHandler onAck) override {
    GameClient::Instance().SendRequest(type, data, std::move(onAck));
  }
};

GameClientRequests& GameClientRequests::Instance() {
  if (GameClientRequests* found = Singleton<GameClientRequests>::Instance()) return *found;
  return GameClient::Instance().GetGameObject().AddComponent<GameClientRequests>();
}

// The pipeline is built on *_channel, so _channel has to stay declared before _pipeline.
GameClientRequests::GameClientRequests() : _channel(std::make_unique<Channel>()), _pipeline(*_channel) {}

GameClientRequests::~GameClientRequests() = default;

void GameClientRequests::OnAwake() {
  _frameHook = eng::Engine::Instance().AddFrameHook(eng::FrameStage::Requests, [this] {
    // While the component is inactive or disabled the step is skipped, so pushed requests stay
    // with the pipeline.
    if (IsActiveAndEnabled()) _pipeline.Step();
  });
}

void GameClientRequests::OnDestroy() {
  // The hook captures this, so it goes first: no step can run on a dropped pipeline.
  _frameHook.Dispose();
  _pipeline.Drop();
}
