#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/BattleTypes.h"
#include "foundation/core/BattleStepData.h"
#include "net/requests/GetBattleResult.h"
#include "net/requests/GetRankList.h"
#include "net/requests/InBattleRequests.h"
#include "net/requests/MatchmakingRequests.h"
#include "protocol.pb.h"

// The GameClient builders of matchmaking, custom battles, battle results, in-battle and rank list
// requests. A base of GameClient, so that a screen calls them on GameClient::Instance(); it keeps
// no state of its own.
//
// Each builds its message, pushes the request and returns it, whether or not the push dropped it,
// for the caller to chain its callbacks on.
class GameClientBattle {
 public:
  // Matchmaking and custom battles. The battle type goes as its name ("Dual", "Coop").
  std::shared_ptr<GameRequest::StartMatchmaking> StartMatchmaking(BattleType type);
  std::shared_ptr<GameRequest::StopMatchmaking> StopMatchmaking();
  std::shared_ptr<GameRequest::CreateCustomBattle> CreateCustomBattle(BattleType type, const std::string& targetName);
  std::shared_ptr<GameRequest::JoinCustomBattle> JoinCustomBattle(const std::string& battleId);
  std::shared_ptr<GameRequest::RejectCustomBattleInvite> RejectCustomBattleInvite(const std::string& battleId);
  std::shared_ptr<GameRequest::DestroyCustomBattle> DestroyCustomBattle();
  std::shared_ptr<GameRequest::GetBattleResult> GetBattleResult(const std::string& battleId);

  // In battle.
  std::shared_ptr<GameRequest::StartBattle> StartBattle();
  std::shared_ptr<GameRequest::SynchronizeBattle> SynchronizeBattle(const Core::BattleStepData& stepData);
  std::shared_ptr<GameRequest::ReportAlive> ReportAlive();
  std::shared_ptr<GameRequest::PauseBattle> PauseBattle(bool pause);
  std::shared_ptr<GameRequest::ReplaceBattleCard> ReplaceBattleCard(int outCard, int inCard);
  // winTeam: a TeamType value (Red 0, Blue 1, None 3 for a draw); playTime in whole seconds.
  std::shared_ptr<GameRequest::EndBattle> EndBattle(int winTeam, int wave, std::uint32_t randSeed, int playTime,
                                                    int score);
  std::shared_ptr<GameRequest::LeaveBattle> LeaveBattle();
  std::shared_ptr<GameRequest::SwitchToSingleBattle> SwitchToSingleBattle();
  // One JSON object text per battle-log entry, in order.
  std::shared_ptr<GameRequest::ReportCorruptBattle> ReportCorruptBattle(const std::vector<std::string>& logs);

  // Rank lists.
  std::shared_ptr<GameRequest::GetRankList> GetRankList(Protocol::RankType type);

 protected:
  GameClientBattle() = default;
  ~GameClientBattle() = default;
};
