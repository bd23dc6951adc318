#include "net/builders/GameClientShop.h"

#include "net/GameClientRequests.h"

namespace {

template <class Request, class Message = typename Request::Request>
std::shared_ptr<Request> Push(const Message& message = Message()) {
  auto request = std::make_shared<Request>(message);
  GameClientRequests::Instance().Push(request);
  return request;
}

}  // namespace

std::shared_ptr<GameRequest::VerifyShopProduct> GameClientShop::VerifyShopProduct(const std::string& productId) {
  Protocol::VerifyShopProductReq message;
  message.set_productid(productId);
  return Push<GameRequest::VerifyShopProduct>(message);
}

std::shared_ptr<GameRequest::PurchaseShopProduct> GameClientShop::PurchaseShopProduct(const std::string& productId,
                                                                                      const std::string& receipt) {
  Protocol::PurchaseShopProductReq message;
  message.set_store(Protocol::PlayStore);
  message.set_productid(productId);
  message.set_receipt(receipt);
  return Push<GameRequest::PurchaseShopProduct>(message);
}

std::shared_ptr<GameRequest::VerifySpecialShopProduct> GameClientShop::VerifySpecialShopProduct(
    const std::string& productId) {
  Protocol::VerifySpecialShopProductReq message;
  message.set_productid(productId);
  return Push<GameRequest::VerifySpecialShopProduct>(message);
}

std::shared_ptr<GameRequest::PurchaseSpecialShopProduct> GameClientShop::PurchaseSpecialShopProduct(
    const std::string& productId) {
  Protocol::PurchaseSpecialShopProductReq message;
  message.set_productid(productId);
  return Push<GameRequest::PurchaseSpecialShopProduct>(message);
}

std::shared_ptr<GameRequest::GetSpecialShopProductList> GameClientShop::GetSpecialShopProductList() {
  return Push<GameRequest::GetSpecialShopProductList>();
}

std::shared_ptr<GameRequest::RefreshSpecialShop> GameClientShop::RefreshSpecialShop() {
  return Push<GameRequest::RefreshSpecialShop>();
}

std::shared_ptr<GameRequest::WatchSpecialShopAd> GameClientShop::WatchSpecialShopAd() {
  return Push<GameRequest::WatchSpecialShopAd>();
}

std::shared_ptr<GameRequest::ChargeCoin> GameClientShop::ChargeCoin() { return Push<GameRequest::ChargeCoin>(); }

std::shared_ptr<GameRequest::WatchCoinChargeAd> GameClientShop::WatchCoinChargeAd() {
  return Push<GameRequest::WatchCoinChargeAd>();
}

std::shared_ptr<GameRequest::WatchCoopPlayAd> GameClientShop::ChangeCoopPlayCountWithAd() {
  return Push<GameRequest::WatchCoopPlayAd>();
}
