/*
 * Turns a vector of products into list items through one shared template, with a concrete list
 * class for each shop page. The page passes its products to Bind, which creates an item for each
 * and hands the product on to that item's own Bind.
 */
#pragma once

#include <vector>

#include "app/widgets/UIListT.h"
#include "foundation/balance/ShopBalanceData.h"
#include "foundation/core/SpecialShopProduct.h"
#include "screens/shop/UICrystalShopProductListItem.h"
#include "screens/shop/UIEventShopProductListItem.h"
#include "screens/shop/UIGoldShopProductListItem.h"
#include "screens/shop/UISpecialShopProductListItem.h"

// A shop page's products, one item each in the order given.
template <class Item, class Product>
class UIShopProductListT : public UIListT<Item> {
 public:
  // Clears first, so binding again replaces the items instead of adding to them. An empty vector
  // leaves an empty list.
  void Bind(const std::vector<Product>& products) {
    this->Clear();
    // The this-> is required: the base class depends on Item, so a bare CreateItem would not be
    // looked up there.
    for (const Product& product : products) this->CreateItem().Bind(product);
  }
};

class UIEventShopProductList final : public UIShopProductListT<UIEventShopProductListItem, ShopProductData> {};
class UICrystalShopProductList final : public UIShopProductListT<UICrystalShopProductListItem, ShopProductData> {};
class UIGoldShopProductList final : public UIShopProductListT<UIGoldShopProductListItem, ShopProductData> {};
// Takes the special shop's own product type, where the other three lists take balance data
// products.
class UISpecialShopProductList final
    : public UIShopProductListT<UISpecialShopProductListItem, Core::SpecialShopProduct> {};
