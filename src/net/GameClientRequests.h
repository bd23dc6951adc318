#pragma once

#include <cstdint>
#include <memory>

#include "foundation/singletons/Singleton.h"
#include "net/IGameRequest.h"
#include "net/RequestPipeline.h"
#include "platform/engine/Subscription.h"
#include "protocol/EventType.h"

// The request pipeline of the game client, on the client's own object: it sends over the client's
// connection and runs its step in the frame's request stage. The client drops its requests
// whenever a connection starts or ends. Main thread only.
class GameClientRequests final : public Singleton<GameClientRequests> {
 public:
  // The one on the GameClient's object; added there when missing.
  static GameClientRequests& Instance();

  GameClientRequests();
  ~GameClientRequests() override;

  void Push(std::shared_ptr<IGameRequest> request) { _pipeline.Push(std::move(request)); }
  // Forgets the waiting and the in-flight requests without any of their callbacks.
  void Drop() { _pipeline.Drop(); }

  // Pushes the request and hands it back, so that the caller can chain its callbacks on it (also
  // when the pipeline dropped it). For the builders.
  template <class R>
  static std::shared_ptr<R> Pushed(std::shared_ptr<R> request) {
    Instance().Push(request);
    return request;
  }
  // The same for a request class that is built from its message alone.
  template <class R>
  static std::shared_ptr<R> Send(const typename R::Request& message = typename R::Request()) {
    return Pushed(std::make_shared<R>(message));
  }

  // For the loading indicator.
  bool IsRequestLocked() const { return _pipeline.IsRequestLocked(); }
  EventType ProcessingRequest() const { return _pipeline.ProcessingRequest(); }
  std::int64_t ElapsedTimeFromRequestLocked() const { return _pipeline.ElapsedTimeFromRequestLocked(); }

 private:
  class Channel;

  void OnAwake() override;
  void OnDestroy() override;

  std::unique_ptr<Channel> _channel;
  RequestPipeline _pipeline;
  eng::Subscription _frameHook;
};
