#pragma once

#include <memory>
#include <string_view>

#include "app/widgets/UIListItem.h"
#include "foundation/balance/ShopBalanceData.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/shop/UIPriceTag.h"

// A gold product for game currency: its picture, the gold it gives, its price and the buy button.
class UIGoldShopProductListItem : public UIListItem {
 public:
  static constexpr std::string_view TemplateName = "UI/UIGoldShopProductListItem";

  eng::Handle<eng::Image> productImage;
  eng::Handle<eng::Text> amountText;
  eng::Handle<eng::Text> costText;
  // The price's currency icon, beside costText; a free product reads as free.
  eng::Handle<UIPriceTag> priceTag;
  eng::Handle<eng::Button> buyButton;

  void Bind(const ShopProductData& product);
  const ShopProductData& Source() const { return _source; }
  void Refresh() override;

  // Verifies the product with the server, then buys it; the server checks the price and stock.
  void OnClickBuy();

  static std::shared_ptr<const eng::Template> Template();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  ShopProductData _source;
  EventSubscriptions _listeners;
};
