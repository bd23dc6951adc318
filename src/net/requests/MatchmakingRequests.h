#pragma once

#include "net/requests/AnsweredRequest.h"
#include "protocol.pb.h"

// Matchmaking and custom battles. The client keeps no search state of its own: the screens follow
// the events these raise and the pushes of the same domain. The responses carry no fields.
namespace GameRequest {

// StartMatchmakingReq: raises matchmakingStarted.
class StartMatchmaking final : public AnsweredRequest<Protocol::StartMatchmakingReq, Protocol::StartMatchmakingRes,
                                                      EventType::StartMatchmakingReq> {
 public:
  explicit StartMatchmaking(const Protocol::StartMatchmakingReq& request) : AnsweredRequest(request) {}

 protected:
  bool HandleSuccess(const Protocol::StartMatchmakingRes& response) override;
};

// StopMatchmakingReq: raises matchmakingStopped.
class StopMatchmaking final : public AnsweredRequest<Protocol::StopMatchmakingReq, Protocol::StopMatchmakingRes,
                                                     EventType::StopMatchmakingReq> {
 public:
  explicit StopMatchmaking(const Protocol::StopMatchmakingReq& request) : AnsweredRequest(request) {}

 protected:
  bool HandleSuccess(const Protocol::StopMatchmakingRes& response) override;
};

// CreateCustomBattle: the invitation is out; raises customBattleCreated.
class CreateCustomBattle final : public AnsweredRequest<Protocol::CreateCustomBattleReq,
                                                        Protocol::CreateCustomBattleRes, EventType::CreateCustomBattle> {
 public:
  explicit CreateCustomBattle(const Protocol::CreateCustomBattleReq& request) : AnsweredRequest(request) {}

 protected:
  bool HandleSuccess(const Protocol::CreateCustomBattleRes& response) override;
};

// DestroyCustomBattle: the own invitation is withdrawn; raises customBattleDestroyed.
class DestroyCustomBattle final
    : public AnsweredRequest<Protocol::DestroyCustomBattleReq, Protocol::DestroyCustomBattleRes,
                             EventType::DestroyCustomBattle> {
 public:
  explicit DestroyCustomBattle(const Protocol::DestroyCustomBattleReq& request) : AnsweredRequest(request) {}

 protected:
  bool HandleSuccess(const Protocol::DestroyCustomBattleRes& response) override;
};

// JoinCustomBattle: the battle itself arrives as MatchingSuccessNotify.
class JoinCustomBattle final : public AnsweredRequest<Protocol::JoinCustomBattleReq, Protocol::JoinCustomBattleRes,
                                                      EventType::JoinCustomBattle> {
 public:
  explicit JoinCustomBattle(const Protocol::JoinCustomBattleReq& request) : AnsweredRequest(request) {}
};

// RejectCustomBattleInvite: the inviter learns of it by a push of its own.
class RejectCustomBattleInvite final
    : public AnsweredRequest<Protocol::RejectCustomBattleInviteReq, Protocol::RejectCustomBattleInviteRes,
                             EventType::RejectCustomBattleInvite> {
 public:
  explicit RejectCustomBattleInvite(const Protocol::RejectCustomBattleInviteReq& request) : AnsweredRequest(request) {}
};

}  // namespace GameRequest
