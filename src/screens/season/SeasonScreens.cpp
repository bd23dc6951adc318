/*
 * Adds a season part to the main scene: Install records Build as that part's builder, and Build
 * registers the pass popup's template before it creates the panel under the main view.
 */
#include "screens/season/SeasonScreens.h"

#include <stdexcept>

#include "app/startup/AppBootstrap.h"
#include "app/startup/AppScenes.h"
#include "app/views/MainView.h"
#include "platform/engine/Object.h"
#include "screens/season/UIBattlePassUpgradePopup.h"
#include "screens/season/UISeasonInfo.h"

void SeasonScreens::Install() { AppScenes::AddPart(AppBootstrap::MainScene, "season", &SeasonScreens::Build); }

void SeasonScreens::Build() {
  UIBattlePassUpgradePopup::RegisterTemplate();
  // The main view waits inactive until the view manager starts.
  MainView* main = eng::Object::FindObjectOfType<MainView>(true);
  // The panel needs this view's transform as its parent.
  if (!main) throw std::logic_error("the main scene has no main view for the season panel");
  UISeasonInfo::Create(main->GetTransform());
}
