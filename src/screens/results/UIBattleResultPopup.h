#pragma once

#include <string_view>
#include <vector>

#include "app/ui/UIPopup.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Text.h"
#include "protocol.pb.h"
#include "screens/results/UIRewardList.h"

// The result of a ranked battle: won or lost, trophies, rank and LP with their changes, the league
// tier and the coin reward, revealed one by one; a tier that rose opens the promotion at the end.
class UIBattleResultPopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UIBattleResultPopup";

  std::vector<eng::Handle<eng::GameObject>> sequence;
  eng::Handle<eng::GameObject> winStateObj;
  eng::Handle<eng::GameObject> loseStateObj;
  eng::Handle<eng::Text> trophyText;
  eng::Handle<eng::Text> rankText;
  eng::Handle<eng::Text> tierText;
  eng::Handle<UIRewardList> rewardList;

  static UIBattleResultPopup& Show(const Protocol::GetBattleResultRes& result, bool highestTierChanged);
  void Initialize(const Protocol::GetBattleResultRes& result, bool highestTierChanged);

  // Closes, then back to the main view.
  void OnClickConfirm();
  // Reports the other team's player of the battle just played.
  void OnClickReport();

  // The trophies of the current season before this result; 0 while the session has no seasons.
  static int SeasonTrophy();

  // The running reveal's tween id; 0 when none runs.
  int RevealTween() const { return _revealTween; }

  static void RegisterTemplate();

 private:
  int _revealTween = 0;
};
