/*
 * Builds the requests for shop products, special-shop offers, coin charges and advertisement
 * rewards. Those with arguments fill a message first; the rest call GameClientRequests::Send with
 * the request class alone. Verifying and purchasing are separate requests with nothing stored
 * between them, so the caller passes the same productId to both.
 */
#include "net/builders/GameClientShop.h"

#include "net/GameClientRequests.h"

std::shared_ptr<GameRequest::VerifyShopProduct> GameClientShop::VerifyShopProduct(const std::string& productId) {
  Protocol::VerifyShopProductReq message;
  message.set_productid(productId);
  return GameClientRequests::Send<GameRequest::VerifyShopProduct>(message);
}

std::shared_ptr<GameRequest::PurchaseShopProduct> GameClientShop::PurchaseShopProduct(const std::string& productId,
                                                                                      const std::string& receipt) {
  Protocol::PurchaseShopProductReq message;
  // The store is fixed to PlayStore for every purchase made through this method, whatever the
  // product or receipt.
  message.set_store(Protocol::PlayStore);
  message.set_productid(productId);
  message.set_receipt(receipt);
  return GameClientRequests::Send<GameRequest::PurchaseShopProduct>(message);
}

std::shared_ptr<GameRequest::VerifySpecialShopProduct> GameClientShop::VerifySpecialShopProduct(
    const std::string& productId) {
  Protocol::VerifySpecialShopProductReq message;
  message.set_productid(productId);
  return GameClientRequests::Send<GameRequest::VerifySpecialShopProduct>(message);
}

// Unlike PurchaseShopProduct, this sends neither store nor receipt; the offer's id is all the
// message is given.
std::shared_ptr<GameRequest::PurchaseSpecialShopProduct> GameClientShop::PurchaseSpecialShopProduct(
    const std::string& productId) {
  Protocol::PurchaseSpecialShopProductReq message;
  message.set_productid(productId);
  return GameClientRequests::Send<GameRequest::PurchaseSpecialShopProduct>(message);
}

std::shared_ptr<GameRequest::GetSpecialShopProductList> GameClientShop::GetSpecialShopProductList() {
  return GameClientRequests::Send<GameRequest::GetSpecialShopProductList>();
}

std::shared_ptr<GameRequest::RefreshSpecialShop> GameClientShop::RefreshSpecialShop() {
  return GameClientRequests::Send<GameRequest::RefreshSpecialShop>();
}

std::shared_ptr<GameRequest::WatchSpecialShopAd> GameClientShop::WatchSpecialShopAd() {
  return GameClientRequests::Send<GameRequest::WatchSpecialShopAd>();
}

// Takes no amount: the answer brings the charged coin, the charge time and the advertisement
// figures, and ChargeCoin::HandleSuccess writes them to the session.
std::shared_ptr<GameRequest::ChargeCoin> GameClientShop::ChargeCoin() { return GameClientRequests::Send<GameRequest::ChargeCoin>(); }

std::shared_ptr<GameRequest::WatchCoinChargeAd> GameClientShop::WatchCoinChargeAd() {
  return GameClientRequests::Send<GameRequest::WatchCoinChargeAd>();
}

// The method and its request class have different names; callbacks are chained on a
// WatchCoopPlayAd.
std::shared_ptr<GameRequest::WatchCoopPlayAd> GameClientShop::ChangeCoopPlayCountWithAd() {
  return GameClientRequests::Send<GameRequest::WatchCoopPlayAd>();
}
