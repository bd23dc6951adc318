/*
 * Declares a popup that shows a single event product from its own copy of the data, opened through
 * the static Show, which creates the popup and initializes it in one step.
 */
#pragma once

#include <string_view>

#include "app/ui/UIPopup.h"
#include "foundation/balance/ShopBalanceData.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/results/UIRewardList.h"

// What an event product holds, and how many more times the player may buy it.
class UIEventShopProductDetailPopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UIEventShopProductDetailPopup";

  // The template's builder sets these handles; Initialize must run after it, or there is nothing
  // to write to.
  eng::Handle<eng::Image> productImage;
  eng::Handle<eng::Text> productNameText;
  eng::Handle<eng::Text> productDescText;
  eng::Handle<eng::Text> stockText;
  eng::Handle<UIRewardList> rewardList;

  static UIEventShopProductDetailPopup& Show(const ShopProductData& product);
  void Initialize(const ShopProductData& product);
  const ShopProductData& Source() const { return _source; }

  static void RegisterTemplate();

 private:
  ShopProductData _source;
};
