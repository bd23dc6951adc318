/*
 * Builds the lobby, chat, emote and friend requests. Each method wraps a Protocol message in its
 * request class with make_shared and gives it to GameClientRequests::Pushed, which hands the
 * request back for the caller. Strings are taken by value and moved into the message, so a caller
 * that passes a temporary pays for no extra copy.
 */
#include "net/builders/GameClientLobby.h"

#include <utility>

#include "net/GameClientRequests.h"

std::shared_ptr<GameRequest::EnterLobby> GameClientLobby::EnterLobby() {
  // The request's constructor needs a message even when there is nothing to fill in, hence the
  // default one. GameRequest:: must stay, since inside this class a bare EnterLobby names the
  // method.
  return GameClientRequests::Pushed(std::make_shared<GameRequest::EnterLobby>(Protocol::EnterLobbyReq()));
}

// The coordinates go out as given; nothing is clamped or compared with the last position here.
std::shared_ptr<GameRequest::MoveAvatar> GameClientLobby::MoveAvatar(float x, float y) {
  Protocol::MoveAvatarReq request;
  request.set_x(x);
  request.set_y(y);
  return GameClientRequests::Pushed(std::make_shared<GameRequest::MoveAvatar>(request));
}

std::shared_ptr<GameRequest::Chat> GameClientLobby::SendChat(std::string text) {
  Protocol::ChatReq request;
  request.set_msg(std::move(text));
  // Chat answers true from IsNonBlock, unlike a request built on AnsweredRequest with its default
  // mode.
  return GameClientRequests::Pushed(std::make_shared<GameRequest::Chat>(request));
}

std::shared_ptr<GameRequest::SendEmote> GameClientLobby::SendEmote(int type) {
  Protocol::SendEmoteReq request;
  request.set_type(type);
  return GameClientRequests::Pushed(std::make_shared<GameRequest::SendEmote>(request));
}

std::shared_ptr<GameRequest::GetFriendList> GameClientLobby::GetFriendList() {
  return GameClientRequests::Pushed(std::make_shared<GameRequest::GetFriendList>(Protocol::GetFriendListReq()));
}

std::shared_ptr<GameRequest::GetFriendInvitationList> GameClientLobby::GetFriendInvitationList() {
  return GameClientRequests::Pushed(std::make_shared<GameRequest::GetFriendInvitationList>(Protocol::GetFriendInvitationListReq()));
}

std::shared_ptr<GameRequest::SendFriendInvitation> GameClientLobby::SendFriendInvitationReq(std::string targetName) {
  Protocol::SendFriendInvitationReq request;
  request.set_targetname(std::move(targetName));
  return GameClientRequests::Pushed(std::make_shared<GameRequest::SendFriendInvitation>(request));
}

std::shared_ptr<GameRequest::AcceptFriendInvitation> GameClientLobby::AcceptFriendInvitation(std::string id) {
  Protocol::AcceptFriendInvitationReq request;
  // The id travels as senderid, the same field the answer carries back and
  // friendInvitationAccepted is raised with.
  request.set_senderid(std::move(id));
  return GameClientRequests::Pushed(std::make_shared<GameRequest::AcceptFriendInvitation>(request));
}

std::shared_ptr<GameRequest::RejectFriendInvitation> GameClientLobby::RejectFriendInvitation(std::string id) {
  Protocol::RejectFriendInvitationReq request;
  request.set_senderid(std::move(id));
  return GameClientRequests::Pushed(std::make_shared<GameRequest::RejectFriendInvitation>(request));
}

std::shared_ptr<GameRequest::RemoveFriend> GameClientLobby::RemoveFriend(std::string friendId) {
  Protocol::RemoveFriendReq request;
  request.set_friendid(std::move(friendId));
  return GameClientRequests::Pushed(std::make_shared<GameRequest::RemoveFriend>(request));
}
