#pragma once

#include "app/widgets/UITabContext.h"
#include "platform/engine/Handle.h"
#include "screens/shop/ShopProductLists.h"

// The pages of the balance data's catalogue: each lists the products of its category.
class UIShopViewContextEvent : public UITabContext {
 public:
  eng::Handle<UIEventShopProductList> productList;

 protected:
  void OnRefresh() override;
};

class UIShopViewContextCrystal : public UITabContext {
 public:
  eng::Handle<UICrystalShopProductList> productList;

 protected:
  void OnRefresh() override;
};

class UIShopViewContextGold : public UITabContext {
 public:
  eng::Handle<UIGoldShopProductList> productList;

 protected:
  void OnRefresh() override;
};
