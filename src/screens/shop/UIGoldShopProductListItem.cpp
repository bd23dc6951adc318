/*
 * Shows one product of the gold page as a shop tile and buys it on a click. Bind stores a copy of
 * the product and Refresh writes picture, amount and price from it, again on each crystal change
 * while the item is enabled. Buying takes two requests in a row, verification and then purchase,
 * and both run apart from the item's own life.
 */
#include "screens/shop/UIGoldShopProductListItem.h"

#include <string>

#include "foundation/events/EventBus.h"
#include "net/GameClient.h"
#include "platform/core/NetFormat.h"
#include "screens/modes/ModeRequests.h"
#include "screens/shop/ShopCatalogue.h"
#include "screens/shop/ShopLook.h"

void UIGoldShopProductListItem::Bind(const ShopProductData& product) {
  _source = product;
  Refresh();
}

void UIGoldShopProductListItem::Refresh() {
  ShopCatalogue::SetIcon(productImage.Get(), _source.icon);
  // N0 prints a whole number with group separators, so 12500 reads as 12,500 where the comma is
  // the separator.
  if (eng::Text* label = amountText.Get()) label->SetText(eng::NetFormat::Format(ShopCatalogue::Amount(_source), "N0"));
  if (eng::Text* label = costText.Get()) label->SetText(eng::NetFormat::Format(_source.price, "N0"));
  // Comes after the cost text on purpose: in the template both write the same label, and the tag's
  // wording for a free product has to win over a plain 0.
  if (UIPriceTag* tag = priceTag.Get()) tag->Show(_source);
}

void UIGoldShopProductListItem::OnEnable() {
  // Drops what an earlier enable may have left, so one crystal change does not refresh the item
  // twice.
  _listeners.Clear();
  _listeners.Add(EventBus::Instance().crystalChanged.Subscribe([this](int) { Refresh(); }));
}

void UIGoldShopProductListItem::OnDisable() { _listeners.Clear(); }

void UIGoldShopProductListItem::OnClickBuy() {
  GameClient& client = GameClient::Instance();
  // The id is copied into the handler, which never touches the item, so a Bind to another product
  // in between cannot change what is bought. The handler has to be attached before the request is
  // moved into Sent.
  auto verify = client.VerifyShopProduct(_source.id);
  // The purchase follows a passed verification even when the item has been recycled meanwhile.
  verify->OnSuccess(client.Lifetime(), [id = _source.id](const Protocol::VerifyShopProductRes&) {
    ModeRequests::Sent(GameClient::Instance().PurchaseShopProduct(id, ""));
    return true;
  });
  ModeRequests::Sent(std::move(verify));
}

std::shared_ptr<const eng::Template> UIGoldShopProductListItem::Template() {
  static const auto made = std::make_shared<const eng::Template>(std::string(TemplateName), [](eng::GameObject& root) {
    eng::Transform& tile = ShopLook::Tile(root);
    auto& item = root.AddComponent<UIGoldShopProductListItem>();
    const eng::Handle<UIGoldShopProductListItem> self(item);
    item.productImage = ShopLook::Picture(tile);
    item.amountText = ShopLook::Caption(tile, "Amount", {0.0f, -75.0f}, 44.0f, Palette::Gold);
    item.buyButton = ShopLook::BuyButton(tile, [self] {
      if (self) self->OnClickBuy();
    });
    UIPriceTag& price = ShopLook::ButtonPrice(*item.buyButton);
    item.priceTag = price;
    item.costText = price.amountText;
  });
  return made;
}
