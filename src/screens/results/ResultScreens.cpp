/*
 * Connects the result popups to the app through stored functions, so code that opens one needs
 * only the opener and not the popup's class. Install fills the opener slots and hands
 * RegisterTemplates to the main scene as a named part. It passes that function on without calling
 * it, because the templates need the running engine.
 */
#include "screens/results/ResultScreens.h"

#include <string>
#include <utility>

#include "app/startup/AppBootstrap.h"
#include "app/startup/AppScenes.h"
#include "app/ui/AppGameUi.h"
#include "screens/cards/UICardListItem.h"
#include "screens/results/UIBattleResultPopup.h"
#include "screens/results/UICoopBattleResultPopup.h"
#include "screens/results/UICustomBattleResultPopup.h"
#include "screens/results/UIPromotePopup.h"
#include "screens/results/UIRewardList.h"
#include "screens/results/UIRewardPopup.h"

void ResultScreens::RegisterTemplates() {
  UICardListItem::RegisterTemplate();
  UIRewardList::RegisterItemTemplate();
  UIRewardPopup::RegisterTemplate();
  UIPromotePopup::RegisterTemplate();
  UIBattleResultPopup::RegisterTemplate();
  UICoopBattleResultPopup::RegisterTemplate();
  UICustomBattleResultPopup::RegisterTemplate();
}

void ResultScreens::Install() {
  // Must stay a reference: filling a copy would leave the app's own openers unset.
  AppGameUi::Openers& openers = AppGameUi::ResultOpeners();
  // The lists arrive by value and are moved on, which saves copying them again here.
  openers.rewardPopup = [](RewardCategory category, std::vector<Core::GameResource> rewards,
                           std::vector<Core::Card> newCards) {
    UIRewardPopup::Show(category, std::move(rewards), std::move(newCards));
  };
  openers.battleResult = [](const Protocol::GetBattleResultRes& result, bool highestTierChanged) {
    UIBattleResultPopup::Show(result, highestTierChanged);
  };
  openers.coopBattleResult = [](const Protocol::GetBattleResultRes& result) { UICoopBattleResultPopup::Show(result); };
  openers.customBattleResult = [](bool isWin) { UICustomBattleResultPopup::Show(isWin); };
  AppScenes::AddPart(AppBootstrap::MainScene, std::string(ScenePart), &RegisterTemplates);
}
