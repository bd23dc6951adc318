#pragma once

#include <memory>

#include "app/widgets/TabVariable.h"
#include "app/widgets/UIWidget.h"
#include "foundation/events/GameEvent.h"
#include "platform/anim/Tween.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Text.h"

namespace Protocol {
class AvatarNameChangeNotify;
}

// The player's name and the gold, coin and crystal counters, with the ways to the shop, the
// mailbox and the chat. Hidden during a battle.
class UITopBar : public UIWidget {
 public:
  // Shop tabs the currency buttons choose.
  static constexpr int ShopTabCrystal = 1;
  static constexpr int ShopTabGold = 2;
  // How long a counter takes to count to a new amount.
  static constexpr float CountSeconds = 0.5f;

  eng::Handle<eng::Text> nameText;
  eng::Handle<eng::Text> goldText;
  eng::Handle<eng::Text> coinText;
  eng::Handle<eng::Text> crystalText;
  std::shared_ptr<TabVariable> shopTab;

  void Refresh();

  void OnClickBuyGold();
  void OnClickBuyCrystal();
  // Coins are not sold.
  void OnClickBuyCoin() {}
  void OnClickMail();
  void OnClickChat();

 protected:
  void OnShow() override { Refresh(); }
  void OnHide() override {}
  void OnInitialize() override;
  void OnCleanup() override;

 private:
  void OpenShop(int tab);
  void OnAvatarNameChanged(const Protocol::AvatarNameChangeNotify& change);
  static void CountTo(eng::Text* text, int amount, eng::Tween& running);

  eng::Tween _goldTween;
  eng::Tween _coinTween;
  eng::Tween _crystalTween;
  EventSubscriptions _listeners;
};
