#pragma once

#include "net/requests/AnsweredRequest.h"
#include "protocol.pb.h"

// The requests of a running battle. Their answers change nothing here: the battle world and the
// battle screen act on them through the callbacks they chain.
namespace GameRequest {

// StartBattleReq: the battle world is built; the server's BattleStartNotify starts the play.
class StartBattle final
    : public AnsweredRequest<Protocol::StartBattleReq, Protocol::StartBattleRes, EventType::StartBattleReq> {
 public:
  explicit StartBattle(const Protocol::StartBattleReq& request) : AnsweredRequest(request) {}
};

// SynchronizeBattle: the player's own step data, relayed back to every player as a push.
class SynchronizeBattle final
    : public AnsweredRequest<Protocol::SynchronizeBattleReq, Protocol::SynchronizeBattleRes,
                             EventType::SynchronizeBattle, RequestMode::NonBlocking> {
 public:
  explicit SynchronizeBattle(const Protocol::SynchronizeBattleReq& request) : AnsweredRequest(request) {}
};

// ReportAlive: the keep-alive of a lockstep battle.
class ReportAlive final : public AnsweredRequest<Protocol::ReportAliveReq, Protocol::ReportAliveRes,
                                                 EventType::ReportAlive, RequestMode::NonBlocking> {
 public:
  explicit ReportAlive(const Protocol::ReportAliveReq& request) : AnsweredRequest(request) {}
};

// PauseBattle: the app went to the background during the battle, or came back.
class PauseBattle final : public AnsweredRequest<Protocol::PauseBattleReq, Protocol::PauseBattleRes,
                                                 EventType::PauseBattle, RequestMode::NonBlocking> {
 public:
  explicit PauseBattle(const Protocol::PauseBattleReq& request) : AnsweredRequest(request) {}
};

// ReplaceBattleCard: the own replacement is applied by the caller, on this answer only.
class ReplaceBattleCard final : public AnsweredRequest<Protocol::ReplaceBattleCardReq, Protocol::ReplaceBattleCardRes,
                                                       EventType::ReplaceBattleCard> {
 public:
  explicit ReplaceBattleCard(const Protocol::ReplaceBattleCardReq& request) : AnsweredRequest(request) {}
};

// EndBattleReq: the client's account of the end; the result follows through pushes.
class EndBattle final
    : public AnsweredRequest<Protocol::EndBattleReq, Protocol::EndBattleRes, EventType::EndBattleReq> {
 public:
  explicit EndBattle(const Protocol::EndBattleReq& request) : AnsweredRequest(request) {}
};

// LeaveBattleReq: giving up.
class LeaveBattle final
    : public AnsweredRequest<Protocol::LeaveBattleReq, Protocol::LeaveBattleRes, EventType::LeaveBattleReq> {
 public:
  explicit LeaveBattle(const Protocol::LeaveBattleReq& request) : AnsweredRequest(request) {}
};

// SwitchToSingleBattle: the other player stayed away too long; the client plays on alone.
class SwitchToSingleBattle final
    : public AnsweredRequest<Protocol::SwitchToSingleBattleReq, Protocol::SwitchToSingleBattleRes,
                             EventType::SwitchToSingleBattle> {
 public:
  explicit SwitchToSingleBattle(const Protocol::SwitchToSingleBattleReq& request) : AnsweredRequest(request) {}
};

// ReportCorruptBattle: the battle log of a battle whose players' step data disagreed.
class ReportCorruptBattle final
    : public AnsweredRequest<Protocol::ReportCorruptBattleReq, Protocol::ReportCorruptBattleRes,
                             EventType::ReportCorruptBattle, RequestMode::NonBlocking> {
 public:
  explicit ReportCorruptBattle(const Protocol::ReportCorruptBattleReq& request) : AnsweredRequest(request) {}
};

}  // namespace GameRequest
