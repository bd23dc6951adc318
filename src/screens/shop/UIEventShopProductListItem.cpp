/*
 * Shows one event product as a shop tile and keeps its sold-out state in step with the session.
 * Bind stores a copy of the product and Refresh redraws everything from that copy, so a change
 * event for the same product only has to call Refresh again. The subscription lives from OnEnable
 * to OnDisable. A click on the buy button sends no purchase from here: it opens the detail popup,
 * or an alert when the stock is used up.
 */
#include "screens/shop/UIEventShopProductListItem.h"

#include <string>

#include "app/ui/UIAlerter.h"
#include "foundation/core/ShopProduct.h"
#include "foundation/events/EventBus.h"
#include "net/Session.h"
#include "screens/shop/ShopCatalogue.h"
#include "screens/shop/ShopLook.h"
#include "screens/shop/UIEventShopProductDetailPopup.h"

void UIEventShopProductListItem::Bind(const ShopProductData& product) {
  _source = product;
  Refresh();
}

// The limit is the player's own purchase count against the product's stock: with a stock of 3, the
// third purchase sells it out, and a stock of 0 is sold out at once. Without a session nothing is
// sold out.
bool UIEventShopProductListItem::IsSoldOut() const {
  const Session* session = Session::Instance();
  return session != nullptr && session->GetShopProductPurchaseCount(_source.id) >= _source.stock;
}

void UIEventShopProductListItem::Refresh() {
  ShopCatalogue::SetIcon(productImage.Get(), _source.icon);
  if (eng::GameObject* soldOut = soldOutStateObj.Get()) soldOut->SetActive(IsSoldOut());
  // The expiry line is hidden on each refresh, since nothing here gives it a text.
  if (eng::Text* label = expireTimeText.Get()) label->GetGameObject().SetActive(false);
  const std::string name = ShopCatalogue::DisplayName(_source);
  if (eng::Text* label = nameText.Get()) label->SetText(name.empty() ? "-" : name);
  // The tag writes both icon and amount; the bare label is used only when there is no tag. In the
  // template both handles lead to the same label, so writing both would overwrite the tag's text.
  if (UIPriceTag* tag = priceTag.Get()) {
    tag->Show(_source);
  } else if (eng::Text* label = priceText.Get()) {
    label->SetText(ShopCatalogue::PriceText(_source));
  }
  const std::string description = ShopCatalogue::DisplayDescription(_source);
  if (eng::Text* label = descText.Get(); label != nullptr && !description.empty()) label->SetText(description);
}

void UIEventShopProductListItem::OnEnable() {
  // Clearing first keeps a repeated enable from subscribing twice. The handler captures this, so
  // the subscription must not outlast the item's active time.
  _listeners.Clear();
  _listeners.Add(EventBus::Instance().shopProductChanged.Subscribe(
      [this](const Core::ShopProduct& product) { OnShopProductChanged(product); }));
}

void UIEventShopProductListItem::OnDisable() { _listeners.Clear(); }

void UIEventShopProductListItem::OnShopProductChanged(const Core::ShopProduct& product) {
  // The event reports changes of other products too; only the one shown here leads to a redraw.
  if (product.productId == _source.id) Refresh();
}

void UIEventShopProductListItem::OnClickBuy() {
  // Asked again at the click, from the session's present count, because the button stays wired
  // when the sold-out overlay is shown.
  if (IsSoldOut()) {
    UIAlerter::Show(Protocol::ShopProductStockNotEnough);
    return;
  }
  UIEventShopProductDetailPopup::Show(_source);
}

std::shared_ptr<const eng::Template> UIEventShopProductListItem::Template() {
  static const auto made = std::make_shared<const eng::Template>(std::string(TemplateName), [](eng::GameObject& root) {
    eng::Transform& tile = ShopLook::Tile(root);
    auto& item = root.AddComponent<UIEventShopProductListItem>();
    const eng::Handle<UIEventShopProductListItem> self(item);
    item.nameText = ShopLook::Caption(tile, "Name", {0.0f, 185.0f}, 34.0f, Palette::Gold);
    // From the buy button up: the expiry, three lines of description, the picture, the name.
    item.productImage = ShopLook::Picture(tile, {0.0f, 77.0f});
    // The picture, 170 high around 77, ends at -8, just where the description, 88 high around -52,
    // begins. Changing one size or position means moving the other.
    item.productImage->GetComponent<eng::RectTransform>()->SetSizeDelta({170.0f, 170.0f});
    item.descText = ShopLook::Caption(tile, "Desc", {0.0f, -52.0f}, 24.0f);
    item.descText->GetComponent<eng::RectTransform>()->SetSizeDelta({ShopLook::TileSize.x - 30.0f, 88.0f});
    item.expireTimeText = ShopLook::Caption(tile, "ExpireTime", {0.0f, -113.0f}, 24.0f);
    eng::Button& buy = ShopLook::BuyButton(tile, [self] {
      if (self) self->OnClickBuy();
    });
    UIPriceTag& price = ShopLook::ButtonPrice(buy);
    item.priceTag = price;
    item.priceText = price.amountText;
    item.soldOutStateObj = ShopLook::SoldOut(tile);
  });
  return made;
}
