#pragma once

#include <string_view>

#include "app/ui/UIPopup.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "protocol.pb.h"
#include "screens/results/UIRewardList.h"

// The result of a cooperative battle: ranking and score, the wave record, trophies, the coin
// reward and one row of statistics per player.
class UICoopBattleResultPopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UICoopBattleResultPopup";

  // One player's share of the damage dealt, taken and healed.
  struct PlayerInfo {
    eng::Handle<eng::Text> nameText;
    eng::Handle<eng::Text> attackText;
    eng::Handle<eng::Text> defenseText;
    eng::Handle<eng::Text> healText;
    eng::Handle<eng::Image> attackGauge;
    eng::Handle<eng::Image> defenseGauge;
    eng::Handle<eng::Image> healGauge;

    void Set(int playerNo) const;
  };

  eng::Handle<eng::Text> trophyText;
  eng::Handle<UIRewardList> rewardList;
  eng::Handle<eng::Text> rankText;
  eng::Handle<eng::GameObject> newRecordObj;
  eng::Handle<eng::Text> recordText;
  PlayerInfo player1;
  PlayerInfo player2;

  static UICoopBattleResultPopup& Show(const Protocol::GetBattleResultRes& result);
  void Initialize(const Protocol::GetBattleResultRes& result);

  void OnClickConfirm();
  // Reports the other player of the battle just played.
  void OnClickReport();

  static void RegisterTemplate();
};
