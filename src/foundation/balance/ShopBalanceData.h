/*
 * Value records of the shop: a list of regular products, and groups of special products with the
 * size and refresh settings that go with them. Copying a record shares its lists instead of
 * duplicating them.
 */
#pragma once

#include <string>

#include "foundation/balance/BalanceEnums.h"
#include "foundation/balance/SharedList.h"
#include "foundation/core/GameResource.h"

struct ShopProductData {
  ShopProductCategory category = ShopProductCategory::Gold;
  std::string id{};
  std::string icon{};
  PriceType priceType = PriceType::Gold;
  int price = 0;
  int stock = 0;
  int bonus = 0;
  std::string expireTime{};  // copied as text
  bool shippingByMail = false;
  SharedList<Core::GameResource> resources{};
  bool free = false;

  // Only declared here, because the type is still incomplete inside its own body.
  static const ShopProductData Null;

  // Resources compare by list identity, so two products read separately from the same text differ.
  bool operator==(const ShopProductData&) const = default;
  bool Equals(const ShopProductData& other) const { return *this == other; }
};

struct SpecialShopProductData {
  int type = 0;
  int amount = 0;
  int cost = 0;
  int stock = 0;
};

struct SpecialShopProductGroupData {
  int groupId = 0;
  int chance = 0;
  int max = 0;
  SharedList<SpecialShopProductData> products{};
};

struct ShopBalanceData {
  SharedList<ShopProductData> products{};
  int specialShopSize = 0;
  int specialShopMaxRefreshCount = 0;
  int specialShopRefreshCost = 0;
  SharedList<SpecialShopProductGroupData> specialProductGroups{};
};
