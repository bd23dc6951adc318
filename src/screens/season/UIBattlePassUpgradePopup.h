#pragma once

#include <string_view>

#include "app/ui/UIPopup.h"
#include "foundation/balance/ShopBalanceData.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The offer of the season's battle pass, the shop's pass product.
class UIBattlePassUpgradePopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UIBattlePassUpgradePopup";
  // Told when the balance data sells no pass.
  static constexpr std::string_view NotReadyKey = "CONTEXT_BATTLE_PASS_NOT_READY";

  eng::Handle<eng::Text> descText;
  eng::Handle<eng::Text> upgradeButtonText;
  // What the pass costs, beside the art of its currency; hidden for a free pass.
  eng::Handle<eng::GameObject> priceRow;
  eng::Handle<eng::Image> priceIcon;
  eng::Handle<eng::Text> priceText;

  // The popup for the first pass product of the shop; only a toast when the shop has none.
  static UIBattlePassUpgradePopup* Show();

  void Initialize(const ShopProductData& product);
  const ShopProductData& BattlePassData() const { return _battlePassData; }

  // Buys the pass as the shop buys its products; the new season record redraws the panel.
  void OnClickUpgrade();

  static void RegisterTemplate();

 private:
  ShopProductData _battlePassData;
};
