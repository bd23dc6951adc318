/*
 * Hooks the card screen into the main scene. Install only records a popup opener and a scene part;
 * the objects are made later, when Build runs for that scene, registers the templates and creates
 * the view.
 */
#include "screens/cards/CardScreens.h"

#include <stdexcept>
#include <string>

#include "app/startup/AppBootstrap.h"
#include "app/startup/AppScenes.h"
#include "app/ui/ScreenLinks.h"
#include "app/views/ViewManager.h"
#include "screens/cards/CardView.h"
#include "screens/cards/UICardListItem.h"
#include "screens/cards/UIHeroLevelUpPopup.h"
#include "screens/decks/UIDeckChangePopup.h"
#include "screens/decks/UISetPreferredCardsPopup.h"

void CardScreens::Install() {
  // The loot-box screen's button opens the preferred heroes' editor.
  ScreenLinks::preferredCardsPopup = [] { UISetPreferredCardsPopup::Show(); };
  AppScenes::AddPart(AppBootstrap::MainScene, std::string(ScenePart), &CardScreens::Build);
}

void CardScreens::RegisterTemplates() {
  UICardListItem::RegisterTemplate();
  UIHeroLevelUpPopup::RegisterTemplate();
  UIDeckChangePopup::RegisterTemplate();
  UISetPreferredCardsPopup::RegisterTemplate();
}

void CardScreens::Build() {
  RegisterTemplates();
  ViewManager* views = ViewManager::Instance();
  // The card view needs the view manager's transform as its parent, so a missing manager ends the
  // build here.
  if (!views) throw std::logic_error("the main scene has no views");
  CardView::Create(views->GetTransform());
}
