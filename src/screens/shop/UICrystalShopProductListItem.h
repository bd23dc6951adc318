#pragma once

#include <memory>
#include <string_view>

#include "app/widgets/UIListItem.h"
#include "foundation/balance/ShopBalanceData.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/shop/UIPriceTag.h"

// A crystal product, shown only: its picture, the crystal it gives and its bonus badge.
class UICrystalShopProductListItem : public UIListItem {
 public:
  static constexpr std::string_view TemplateName = "UI/UICrystalShopProductListItem";

  eng::Handle<eng::Image> productImage;
  eng::Handle<eng::Text> amountText;
  eng::Handle<eng::GameObject> bonusObj;
  eng::Handle<eng::Text> bonusText;
  // What the pack costs in the store.
  eng::Handle<UIPriceTag> priceTag;

  void Bind(const ShopProductData& product);
  const ShopProductData& Source() const { return _source; }
  // Everything is set by Bind.
  void Refresh() override {}

  static std::shared_ptr<const eng::Template> Template();

 private:
  ShopProductData _source;
};
