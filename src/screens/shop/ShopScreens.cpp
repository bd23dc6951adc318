/*
 * Registers the shop as a part of the main scene, then builds its templates and view when that
 * scene calls for them.
 */
#include "screens/shop/ShopScreens.h"

#include <stdexcept>
#include <string>

#include "app/startup/AppBootstrap.h"
#include "app/startup/AppScenes.h"
#include "app/views/ViewManager.h"
#include "screens/shop/ShopView.h"
#include "screens/shop/UIEventShopProductDetailPopup.h"

void ShopScreens::RegisterTemplates() {
  UIEventShopProductDetailPopup::RegisterTemplate();
}

void ShopScreens::Build() {
  RegisterTemplates();
  ViewManager* views = ViewManager::Instance();
  // The view needs a parent transform, so a missing view manager stops the build here.
  if (views == nullptr) throw std::logic_error("the main scene has no views");
  ShopView::Create(views->GetTransform());
}

void ShopScreens::Install() { AppScenes::AddPart(AppBootstrap::MainScene, std::string(ScenePart), &ShopScreens::Build); }
