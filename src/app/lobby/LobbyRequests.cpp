/*
 * Forwards the lobby's requests to GameClient and passes each request it gets back to the optional
 * watcher.
 */
#include "app/lobby/LobbyRequests.h"

#include <utility>

#include "net/GameClient.h"

namespace {

template <class Request>
void Watch(const std::shared_ptr<Request>& request) {
  if (LobbyRequests::watcher && request) LobbyRequests::watcher(request);
}

}  // namespace

void LobbyRequests::EnterLobby(eng::LifetimeToken owner) {
  auto request = GameClient::Instance().EnterLobby();
  // The handler is attached before Watch, so the watcher receives a request that is already set
  // up; a null request skips both.
  if (request) request->OnSuccess(std::move(owner), [](const Protocol::EnterLobbyRes&) { return true; });
  Watch(request);
}

void LobbyRequests::MoveAvatar(float x, float y) { Watch(GameClient::Instance().MoveAvatar(x, y)); }

void LobbyRequests::SendChat(const std::string& msg) { Watch(GameClient::Instance().SendChat(msg)); }

bool LobbyRequests::IsLoggedIn() { return GameClient::Instance().ConnectionState() == ConnectionStates::Logined; }
