/*
 * Keeps the bottom menu in step with the current view and the player's avatar. OnInitialize starts
 * the menu's entries following the view and subscribes the menu itself; OnCleanup undoes both.
 * Login, an avatar change and each showing lead to Refresh, which loads the card art from the
 * session.
 */
#include "app/hud/UIMainMenu.h"

#include "app/hud/HudLinks.h"
#include "app/hud/UISideMenu.h"
#include "app/ui/ScreenLinks.h"
#include "app/widgets/UIWidgetManager.h"
#include "foundation/events/EventBus.h"
#include "net/Session.h"
#include "platform/engine/GameObject.h"
#include "protocol.pb.h"

void UIMainMenu::OnInitialize() {
  _following.Dispose();
  if (currentView) {
    // Switches the whole object rather than calling Show or Hide. The subscription outlives the
    // switching off, so leaving the battle brings the menu back.
    _following = currentView->Subscribe(
        [this](const int& view) { GetGameObject().SetActive(view != static_cast<int>(ViewType::Battle)); });
  }
  _items.clear();
  for (UIMainMenuItem* item : GetComponentsInChildren<UIMainMenuItem>(false)) {
    _items.emplace_back(*item);
    item->Initialize();
  }
  EventBus& bus = EventBus::Instance();
  _listeners.Clear();
  _listeners.Add(bus.loginSucceed.Subscribe([this] { Refresh(); }));
  _listeners.Add(bus.avatarChanged.Subscribe([this](const Protocol::AvatarChangeNotify& change) {
    // The notice names the user it concerns, so a change of another player's avatar must not
    // reload the card.
    const Session* session = Session::Instance();
    if (session && change.id() == session->UserId()) Refresh();
  }));
}

void UIMainMenu::OnCleanup() {
  _following.Dispose();
  _listeners.Clear();
  for (const auto& item : _items) {
    // An entry may have been destroyed before the menu; its handle is then empty, and it ended its
    // own subscription in OnDestroy.
    if (UIMainMenuItem* live = item.Get()) live->CleanUp();
  }
  _items.clear();
}

void UIMainMenu::Refresh() {
  const Session* session = Session::Instance();
  UISkeletonCardImage* image = cardImage.Get();
  if (session && image) image->Load(session->Avatar());
}

void UIMainMenu::OnClickOpenSideMenu() {
  const UIWidgetManager* widgets = UIWidgetManager::Instance();
  if (UISideMenu* side = widgets ? widgets->Find<UISideMenu>() : nullptr) side->Show();
}

void UIMainMenu::OnClickAvatar() { ScreenLinks::Run(HudLinks::avatarChangePopup, "the avatar change popup"); }
