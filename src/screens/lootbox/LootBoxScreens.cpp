/*
 * Connects the loot-box screens to the rest of the app through callbacks, so that code which shows
 * results need not know these classes. Install only stores the callbacks and the scene part and
 * creates no screen itself; Build does that later, when the main scene's view manager exists.
 */
#include "screens/lootbox/LootBoxScreens.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "app/startup/AppBootstrap.h"
#include "app/startup/AppScenes.h"
#include "app/ui/AppGameUi.h"
#include "app/views/ViewManager.h"
#include "screens/lootbox/LootBoxView.h"
#include "screens/lootbox/UILootBoxGuidePopup.h"
#include "screens/lootbox/UILootBoxOpenResultPopup.h"
#include "screens/lootbox/UINewHeroPopup.h"
#include "screens/results/ResultLinks.h"

void LootBoxScreens::RegisterTemplates() {
  UILootBoxGuidePopup::RegisterTemplate();
  UILootBoxOpenResultPopup::RegisterTemplate();
  UINewHeroPopup::RegisterTemplate();
}

void LootBoxScreens::Build() {
  RegisterTemplates();
  ViewManager* views = ViewManager::Instance();
  // The view needs the manager's transform as its parent, so a scene without one stops the build
  // here.
  if (views == nullptr) throw std::logic_error("the main scene has no views");
  LootBoxView::Create(views->GetTransform());
}

void LootBoxScreens::Install() {
  // The vectors arrive by value and are moved on, so the popup takes them over without another
  // copy.
  AppGameUi::ResultOpeners().lootBoxOpenResult = [](Protocol::LootBox kind, std::vector<Core::GameResource> rewards,
                                                    std::vector<Core::Card> newCards) {
    UILootBoxOpenResultPopup::Show(kind, std::move(rewards), std::move(newCards));
  };
  ResultLinks::newHeroPopup = [](int cardType) -> UIPopup* { return &UINewHeroPopup::Show(cardType); };
  AppScenes::AddPart(AppBootstrap::MainScene, std::string(ScenePart), &LootBoxScreens::Build);
}
