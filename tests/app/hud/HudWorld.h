#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/hud/HudLinks.h"
#include "app/ui/ShownToasts.h"
#include "app/hud/MainHud.h"
#include "app/hud/UIFindingGameStateWidget.h"
#include "app/hud/UIMainMenu.h"
#include "app/hud/UINoticeWidget.h"
#include "app/hud/UISideMenu.h"
#include "app/hud/UITopBar.h"
#include "app/ui/UIAlerter.h"
#include "app/views/ViewWorld.h"
#include "app/widgets/UIWidgetManager.h"
#include "platform/core/AppPaths.h"
#include "platform/core/Log.h"

// The views of ViewWorld (main, card, loot box, shop, rank, battle) under their manager, and the
// HUD built as the main scene builds it: initialized and hidden by its widget manager, then the
// main menu and the top bar shown.
class HudWorld : public ViewWorld {
 protected:
  HudWorld() {
    eng::AppPaths::SetDataFolder(DataFolder());
    HudLinks::Reset();
    for (const auto& [type, name] : std::vector<std::pair<ViewType, std::string>>{
             {ViewType::Main, "Main"}, {ViewType::Card, "Card"}, {ViewType::LootBox, "LootBox"},
             {ViewType::Shop, "Shop"}, {ViewType::Rank, "Rank"}, {ViewType::Battle, "Battle"}}) {
      AddView(type, name);
    }
    views = &StartManager();
    views->ChangeView(ViewType::Main, true);
    harness.StepSeconds(0.5);

    eng::Canvas& hud = eng::UIBuilder::CreateCanvas("Hud", eng::CanvasOrder::Hud);
    widgets = &hud.GetGameObject().AddComponent<UIWidgetManager>();
    MainHud::Build(hud.GetTransform());
    harness.Step();
    widgets->Initialize();
    MainHud::ShowMainWidgets();
    harness.StepSeconds(0.6);  // the side menu's slide out ends
  }
  ~HudWorld() override {
    HudLinks::Reset();
    eng::Log::SetCapture(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(DataFolder(), ignored);
  }

  static std::filesystem::path DataFolder() {
    return std::filesystem::temp_directory_path() / ("cardlane-hud-" + std::to_string(::getpid()));
  }

  template <class T>
  T& Widget() const {
    T* found = widgets->Find<T>();
    if (!found) throw std::logic_error("no widget");
    return *found;
  }
  std::vector<std::string> Toasts() const {
    const std::deque<std::string> shown = ShownToasts();
    return {shown.begin(), shown.end()};
  }

  ViewManager* views = nullptr;
  UIWidgetManager* widgets = nullptr;
};
