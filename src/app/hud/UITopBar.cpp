/*
 * Keeps the player's name and the three currency counters in step with the session. Refresh writes
 * them outright at login, on showing and when the player's own name changes, while a currency
 * event counts from the number shown to the new one through CountTo. Each counter has its own
 * tween, so one can restart without disturbing the others. The buttons lead to the shop or to a
 * popup.
 */
#include "app/hud/UITopBar.h"

#include "app/hud/HudLinks.h"
#include "app/ui/Palette.h"
#include "app/ui/ScreenLinks.h"
#include "app/ui/UIPopupLook.h"
#include "app/views/ViewManager.h"
#include "app/widgets/RichTextExtensions.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "net/Session.h"
#include "platform/anim/Tweens.h"
#include "platform/core/NetFormat.h"
#include "platform/engine/GameObject.h"
#include "protocol.pb.h"

void UITopBar::OnInitialize() {
  EventBus& bus = EventBus::Instance();
  _listeners.Clear();
  _listeners.Add(bus.loginSucceed.Subscribe([this] { Refresh(); }));
  // Only the object is switched off in battle. The subscriptions last until OnCleanup, so the bar
  // hears the change that ends the battle and comes back.
  _listeners.Add(bus.viewChanged.Subscribe(
      [this](const ViewChangeEventData& change) { GetGameObject().SetActive(change.next != ViewType::Battle); }));
  _listeners.Add(bus.avatarNameChanged.Subscribe(
      [this](const Protocol::AvatarNameChangeNotify& change) { OnAvatarNameChanged(change); }));
  _listeners.Add(bus.goldChanged.Subscribe([this] { CountTo(goldText.Get(), Session::Require().Gold(), _goldTween); }));
  _listeners.Add(bus.coinChanged.Subscribe([this] { CountTo(coinText.Get(), Session::Require().Coin(), _coinTween); }));
  _listeners.Add(
      bus.crystalChanged.Subscribe([this] { CountTo(crystalText.Get(), Session::Require().Crystal(), _crystalTween); }));
}

void UITopBar::OnCleanup() {
  _listeners.Clear();
  // A running count writes into its text on later frames, so it must not outlive the cleanup.
  _goldTween.Kill();
  _coinTween.Kill();
  _crystalTween.Kill();
}

void UITopBar::Refresh() {
  const Session* session = Session::Instance();
  if (!session) return;
  if (eng::Text* name = nameText.Get()) {
    // A player who has not chosen a name yet is shown under a localized stand-by name.
    name->SetText(session->IsEmptyName() ? Localization::Current().Get("CONTEXT_FRESHMAN") : session->UserName());
    UIPopupLook::FitWidth(*name, Palette::NameFont, Palette::SmallFont);
  }
  const auto show = [](eng::Text* text, int amount) {
    if (text) text->SetText(eng::NetFormat::Format(amount, "N0"));
  };
  show(goldText.Get(), session->Gold());
  show(coinText.Get(), session->Coin());
  show(crystalText.Get(), session->Crystal());
}

void UITopBar::OnAvatarNameChanged(const Protocol::AvatarNameChangeNotify& change) {
  const Session* session = Session::Instance();
  // Name changes of other players arrive on the same event and don't concern the bar.
  if (session && change.id() == session->UserId()) Refresh();
}

void UITopBar::CountTo(eng::Text* text, int amount, eng::Tween& running) {
  if (!text) return;
  // A count still running would overwrite this one's frames.
  running.Kill();
  // Starts from the number the text shows, not from the last target: a count from 1,000 to 1,500
  // cut short at 1,200 goes on from 1,200 to the next amount.
  running = eng::Tweens::Counter(*text, RichTextExtensions::GetNumber(*text), amount, CountSeconds);
}

void UITopBar::OpenShop(int tab) {
  // The tab is chosen before the view changes. Notification is forced because the tab may already
  // hold this value, and its listeners should still hear the choice.
  if (shopTab) shopTab->SetValueAndForceNotify(tab);
  if (ViewManager* views = ViewManager::Instance()) views->ChangeView(ViewType::Shop);
}

void UITopBar::OnClickBuyGold() { OpenShop(ShopTabGold); }

void UITopBar::OnClickBuyCrystal() { OpenShop(ShopTabCrystal); }

void UITopBar::OnClickMail() { ScreenLinks::Run(ScreenLinks::mailBoxPopup, "the mailbox popup"); }

void UITopBar::OnClickChat() { ScreenLinks::Run(HudLinks::chatPopup, "the chat popup"); }
