#pragma once

#include "app/views/View.h"
#include "foundation/balance/BalanceEnums.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Text.h"
#include "screens/shop/UIPriceTag.h"
#include "protocol.pb.h"

// The loot-box screen: normal and premium boxes, opened one or ten at a time for their price or
// one at a time for a rewarded advertisement, with the odds of each and the preferred heroes.
class LootBoxView : public View {
 public:
  eng::Handle<eng::Text> normalBoxCostText;
  eng::Handle<eng::Text> normal10BoxCostText;
  eng::Handle<eng::Text> premiumBoxCostText;
  eng::Handle<eng::Text> premium10BoxCostText;
  eng::Handle<eng::Text> remainedNormalBoxAdViewCount;
  eng::Handle<eng::Text> remainedPremiumBoxAdViewCount;

  ViewType Type() const override { return ViewType::LootBox; }
  void Refresh() override {}
  void OnInitialize() override;
  void OnCleanUp() override;
  void OnShow() override { Invalidate(); }

  void OnClickOpenNormalLootBox_1() { OpenWithPay(Protocol::Normal1WithPay); }
  void OnClickOpenNormalLootBox_10() { OpenWithPay(Protocol::Normal10WithPay); }
  void OnClickOpenPremiumLootBox_1() { OpenWithPay(Protocol::Premium1WithPay); }
  void OnClickOpenPremiumLootBox_10() { OpenWithPay(Protocol::Premium10WithPay); }
  void OnClickOpenNormalLootBoxWithAd();
  void OnClickOpenPremiumLootBoxWithAd();
  void OnClickGuide_Normal();
  void OnClickGuide_Premium();
  void OnClickSetPreferredHero();

  // Prices and the advertisement views left.
  void Invalidate();

  // Builds the view under parent (the views' canvas), inactive until initialized.
  static LootBoxView& Create(eng::Transform& parent);

 private:
  // Asks first; the server decides whether the player can pay.
  static void OpenWithPay(Protocol::LootBox kind);

  EventSubscriptions _listeners;
  // The one- and ten-box price tags of the normal and the premium box, which show the currency.
  eng::Handle<UIPriceTag> _priceTags[2][2];
};
