#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct BattleEndReport;

// What the battle screen asks of the game server. The app's implementation sends the requests
// through GameClient; tests record them. Error answers go to the connection's common handling.
class BattleServer {
 public:
  virtual ~BattleServer() = default;

  virtual void StartBattle() = 0;
  // `onAccepted` runs when the server has taken the end of the battle.
  virtual void EndBattle(const BattleEndReport& report, std::function<void()> onAccepted) = 0;
  virtual void GetBattleResult(const std::string& battleId) = 0;
  // Without blocking the request queue.
  virtual void PauseBattle(bool pause) = 0;
  // `onLeft` runs when the server has let the player go.
  virtual void LeaveBattle(std::function<void()> onLeft) = 0;

 protected:
  BattleServer() = default;
  BattleServer(const BattleServer&) = default;
  BattleServer& operator=(const BattleServer&) = default;
};
