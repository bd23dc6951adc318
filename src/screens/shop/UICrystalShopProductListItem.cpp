/*
 * Shows one crystal product as a tile with its picture, amount, price and an optional bonus badge.
 * Template builds the tile once and stores its parts in the item's fields, and Bind then fills
 * those parts for each product.
 */
#include "screens/shop/UICrystalShopProductListItem.h"

#include <string>

#include "app/ui/Palette.h"
#include "foundation/localization/Localization.h"
#include "app/ui/UIPopupLook.h"
#include "platform/ui/UIBuilder.h"
#include "screens/shop/ShopCatalogue.h"
#include "screens/shop/ShopLook.h"

void UICrystalShopProductListItem::Bind(const ShopProductData& product) {
  // Keeps a copy, so the item does not depend on the caller's vector after binding.
  _source = product;
  ShopCatalogue::SetIcon(productImage.Get(), _source.icon);
  if (eng::Text* label = amountText.Get()) label->SetText(std::to_string(ShopCatalogue::Amount(_source)));
  if (UIPriceTag* tag = priceTag.Get()) tag->Show(_source);
  const bool bonus = _source.bonus > 0;
  // Set on each bind, both ways, so a tile bound again to a product with bonus 0 loses its badge.
  // The text is left alone in that case, as it is hidden with the badge.
  if (eng::GameObject* badge = bonusObj.Get()) badge->SetActive(bonus);
  if (eng::Text* label = bonusText.Get(); label != nullptr && bonus) {
    label->SetText(Localization::Current().GetFormat("CONTEXT_SHOP_PRODUCT_BONUS_AMOUNT", _source.bonus));
  }
}

std::shared_ptr<const eng::Template> UICrystalShopProductListItem::Template() {
  // The static local is made on the first call and shared by later ones, so every caller gets the
  // same template.
  static const auto made = std::make_shared<const eng::Template>(std::string(TemplateName), [](eng::GameObject& root) {
    eng::Transform& tile = ShopLook::Tile(root);
    auto& item = root.AddComponent<UICrystalShopProductListItem>();
    item.productImage = ShopLook::Picture(tile);
    item.amountText = ShopLook::Caption(tile, "Amount", {0.0f, -80.0f}, 48.0f, Palette::Crystal);
    item.priceTag = UIPriceTag::Create(tile, "Price", {0.0f, -170.0f}, {280.0f, 70.0f}, 40.0f, UIPopupLook::TextColor);
    eng::Image& badge = eng::UIBuilder::CreateImage("Bonus", tile, {60.0f, 190.0f}, {210.0f, 56.0f},
                                                    Palette::Bonus);
    badge.SetRaycastTarget(false);
    item.bonusObj = badge.GetGameObject();
    item.bonusText = ShopLook::Caption(badge.GetTransform(), "BonusText", {}, 30.0f);
    // Caption sizes its box for a whole tile, here 320 by 42, which is wider than the 210 by 56
    // badge. This brings the text back inside it.
    item.bonusText->GetComponent<eng::RectTransform>()->SetSizeDelta({200.0f, 50.0f});
  });
  return made;
}
