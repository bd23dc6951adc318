#pragma once

#include <memory>
#include <string>

#include "net/requests/ChargeCoin.h"
#include "net/requests/GetSpecialShopProductList.h"
#include "net/requests/PurchaseShopProduct.h"
#include "net/requests/PurchaseSpecialShopProduct.h"
#include "net/requests/RefreshSpecialShop.h"
#include "net/requests/VerifyShopProduct.h"
#include "net/requests/VerifySpecialShopProduct.h"
#include "net/requests/WatchCoinChargeAd.h"
#include "net/requests/WatchCoopPlayAd.h"
#include "net/requests/WatchSpecialShopAd.h"

// The GameClient builders of the shops, charges and advertisement rewards. A base of GameClient, so that a screen calls them
// on GameClient::Instance(); it keeps no state of its own.
//
// Each pushes its request and returns it for the caller to chain callbacks on; a request the
// pipeline drops (no connection, not logged in) never calls back. A purchase goes out only from
// the success callback of its verification.
class GameClientShop {
 public:
  // productId: the balance data's id of a catalogue product.
  std::shared_ptr<GameRequest::VerifyShopProduct> VerifyShopProduct(const std::string& productId);
  // receipt: the store's receipt; empty for products priced in game currency.
  std::shared_ptr<GameRequest::PurchaseShopProduct> PurchaseShopProduct(const std::string& productId,
                                                                        const std::string& receipt);
  // productId: the offer's id from the special-shop list the server sent last.
  std::shared_ptr<GameRequest::VerifySpecialShopProduct> VerifySpecialShopProduct(const std::string& productId);
  std::shared_ptr<GameRequest::PurchaseSpecialShopProduct> PurchaseSpecialShopProduct(const std::string& productId);
  std::shared_ptr<GameRequest::GetSpecialShopProductList> GetSpecialShopProductList();
  std::shared_ptr<GameRequest::RefreshSpecialShop> RefreshSpecialShop();
  std::shared_ptr<GameRequest::ChargeCoin> ChargeCoin();
  // The three below only once a rewarded advertisement has reported its reward earned.
  std::shared_ptr<GameRequest::WatchSpecialShopAd> WatchSpecialShopAd();
  std::shared_ptr<GameRequest::WatchCoinChargeAd> WatchCoinChargeAd();
  std::shared_ptr<GameRequest::WatchCoopPlayAd> ChangeCoopPlayCountWithAd();

 protected:
  GameClientShop() = default;
  ~GameClientShop() = default;
};
