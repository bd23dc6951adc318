#pragma once

#include <string>
#include <vector>

#include "foundation/balance/BalanceEnums.h"
#include "foundation/balance/ShopBalanceData.h"
#include "foundation/presentation/AssetRef.h"

namespace eng {
class Image;
}  // namespace eng

// What the shop pages read of the balance data's catalogue, and how they show it.
class ShopCatalogue {
 public:
  // The catalogue's products of the category, in catalogue order; none before the balance data is in.
  static std::vector<ShopProductData> Products(ShopProductCategory category);
  // The product's headline amount: its first resource's; 0 for a product without resources.
  static int Amount(const ShopProductData& product);
  // Sets the image's sprite to the product icon's picture.
  static void SetIcon(eng::Image* image, const std::string& icon);

  // An event product's display texts, kept in the localization by product id; empty when it has none.
  static std::string DisplayName(const ShopProductData& product);
  static std::string DisplayDescription(const ShopProductData& product);
  // The price in its currency ("1,500 Gold", "Free").
  static std::string PriceText(const ShopProductData& product);
};
