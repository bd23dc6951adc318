#pragma once

#include <memory>
#include <string>

#include "net/requests/AcceptFriendInvitation.h"
#include "net/requests/Chat.h"
#include "net/requests/EnterLobby.h"
#include "net/requests/GetFriendInvitationList.h"
#include "net/requests/GetFriendList.h"
#include "net/requests/MoveAvatar.h"
#include "net/requests/RejectFriendInvitation.h"
#include "net/requests/RemoveFriend.h"
#include "net/requests/SendEmote.h"
#include "net/requests/SendFriendInvitation.h"

// The GameClient builders of the lobby, avatars, chat, emotes and friends. A base of GameClient, so
// that a screen calls them on GameClient::Instance(); it keeps no state of its own. Each builder
// pushes its request and returns it for the caller's callbacks, also when the push dropped it (no
// open socket, not logged in): then no callback ever runs. Nothing here throttles: the lobby and
// the emote picker pace their own requests.
class GameClientLobby {
 public:
  std::shared_ptr<GameRequest::EnterLobby> EnterLobby();
  std::shared_ptr<GameRequest::MoveAvatar> MoveAvatar(float x, float y);
  std::shared_ptr<GameRequest::Chat> SendChat(std::string text);
  std::shared_ptr<GameRequest::SendEmote> SendEmote(int type);
  std::shared_ptr<GameRequest::GetFriendList> GetFriendList();
  std::shared_ptr<GameRequest::GetFriendInvitationList> GetFriendInvitationList();
  std::shared_ptr<GameRequest::SendFriendInvitation> SendFriendInvitationReq(std::string targetName);
  // id: the inviting player's user id.
  std::shared_ptr<GameRequest::AcceptFriendInvitation> AcceptFriendInvitation(std::string id);
  std::shared_ptr<GameRequest::RejectFriendInvitation> RejectFriendInvitation(std::string id);
  std::shared_ptr<GameRequest::RemoveFriend> RemoveFriend(std::string friendId);

 protected:
  GameClientLobby() = default;
  ~GameClientLobby() = default;
};
