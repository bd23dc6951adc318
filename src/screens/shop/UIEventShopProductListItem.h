#pragma once

#include <memory>
#include <string_view>

#include "app/widgets/UIListItem.h"
#include "foundation/balance/ShopBalanceData.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/shop/UIPriceTag.h"

namespace Core {
struct ShopProduct;
}

// An event product: picture, name, description and price, sold out once bought as often as its
// stock allows. Its buy control opens the product's details.
class UIEventShopProductListItem : public UIListItem {
 public:
  static constexpr std::string_view TemplateName = "UI/UIEventShopProductListItem";

  eng::Handle<eng::Image> productImage;
  eng::Handle<eng::Text> expireTimeText;
  eng::Handle<eng::Text> nameText;
  eng::Handle<eng::Text> priceText;
  // The price's currency icon, beside priceText.
  eng::Handle<UIPriceTag> priceTag;
  eng::Handle<eng::Text> descText;
  eng::Handle<eng::GameObject> soldOutStateObj;

  void Bind(const ShopProductData& product);
  const ShopProductData& Source() const { return _source; }
  void Refresh() override;

  void OnClickBuy();

  static std::shared_ptr<const eng::Template> Template();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool IsSoldOut() const;
  void OnShopProductChanged(const Core::ShopProduct& product);

  ShopProductData _source;
  EventSubscriptions _listeners;
};
