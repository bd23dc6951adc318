#pragma once

#include <functional>
#include <memory>
#include <string>

#include "net/IGameRequest.h"
#include "platform/engine/Lifetime.h"

// The lobby's requests, sent through GameClient. Each is also handed to the watcher when one is
// set: a client without a connection drops its requests unanswered, and a test reads them here.
class LobbyRequests {
 public:
  using Watcher = std::function<void(const std::shared_ptr<IGameRequest>&)>;

  static inline Watcher watcher;

  // The answer only confirms the entry; `owner` reports it handled while it lives.
  static void EnterLobby(eng::LifetimeToken owner);
  static void MoveAvatar(float x, float y);
  static void SendChat(const std::string& msg);
  // Whether the client is logged in, so that the lobby may be entered.
  static bool IsLoggedIn();
};
