/*
 * Install registers a build step for the main scene; Build creates the rank view under the view
 * manager and throws if there is none.
 */
#include "screens/rank/RankScreens.h"

#include <stdexcept>

#include "app/startup/AppBootstrap.h"
#include "app/startup/AppScenes.h"
#include "app/views/ViewManager.h"
#include "screens/rank/RankView.h"

void RankScreens::Install() { AppScenes::AddPart(AppBootstrap::MainScene, "rank", &RankScreens::Build); }

void RankScreens::Build() {
  ViewManager* views = ViewManager::Instance();
  if (!views) throw std::logic_error("the main scene has no views");
  RankView::Create(views->GetTransform());
}
