#pragma once

#include <vector>

#include "app/hud/UIMainMenuItem.h"
#include "app/resources/UISkeletonCardImage.h"
#include "app/widgets/UIWidget.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Observable.h"

// The bottom menu that switches views; shows the player's avatar as animated card art and opens
// the side menu and the avatar choice. Hidden during a battle.
class UIMainMenu : public UIWidget {
 public:
  // The current view type, as ViewManager keeps it; not owned.
  eng::Observable<int>* currentView = nullptr;
  eng::Handle<UISkeletonCardImage> cardImage;

  void Refresh();
  const std::vector<eng::Handle<UIMainMenuItem>>& Items() const { return _items; }

  void OnClickOpenSideMenu();
  void OnClickAvatar();

 protected:
  void OnShow() override { Refresh(); }
  void OnHide() override {}
  void OnInitialize() override;
  void OnCleanup() override;

 private:
  std::vector<eng::Handle<UIMainMenuItem>> _items;
  eng::Subscription _following;
  EventSubscriptions _listeners;
};
