#pragma once

#include <cstdint>
#include <vector>

#include "app/widgets/UITabContext.h"
#include "foundation/core/SpecialShopProduct.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Text.h"
#include "protocol.pb.h"
#include "screens/shop/ShopProductLists.h"

// The player's special shop: the server's card offers, the refreshes left for crystal and for
// advertisements, and the time until the shop resets by itself.
class UIShopViewContextSpecial : public UITabContext {
 public:
  // The shop resets this long after its last reset.
  static constexpr std::int64_t ResetPeriodMs = 86'400'000;

  eng::Handle<eng::Text> specialShopRefreshCountText;
  eng::Handle<eng::Text> specialShopNextResetTimeText;
  eng::Handle<eng::Text> specialShopRefreshCostText;
  eng::Handle<eng::Text> remainedSpecialShopAdViewCountText;
  eng::Handle<UISpecialShopProductList> productList;

  void OnClickRefreshSpecialShop();
  void OnClickWatchAd();
  // Shows the offers and the refreshes left.
  void RefreshSpecialShop(const std::vector<Core::SpecialShopProduct>& products);

 protected:
  void OnRefresh() override;
  void OnEnable() override;

 private:
  void ShowOffers(const google::protobuf::RepeatedPtrField<Protocol::SpecialShopProduct>& products);
  eng::Routine NextResetTimer();
};
