/*
 * Fills three shop pages from the balance data: each refresh asks ShopCatalogue for the products
 * of the page's category and binds them to the page's list, if it has one.
 */
#include "screens/shop/UIShopCataloguePages.h"

#include "foundation/balance/BalanceDataManager.h"
#include "screens/shop/ShopCatalogue.h"

void UIShopViewContextEvent::OnRefresh() {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  // Until the balance data is loaded the event list is left as it was; a later refresh has to fill
  // it.
  if (balance == nullptr || !balance->IsLoaded()) return;
  if (UIEventShopProductList* list = productList.Get()) list->Bind(ShopCatalogue::Products(ShopProductCategory::Event));
}

void UIShopViewContextCrystal::OnRefresh() {
  if (UICrystalShopProductList* list = productList.Get()) {
    list->Bind(ShopCatalogue::Products(ShopProductCategory::Crystal));
  }
}

void UIShopViewContextGold::OnRefresh() {
  if (UIGoldShopProductList* list = productList.Get()) list->Bind(ShopCatalogue::Products(ShopProductCategory::Gold));
}
