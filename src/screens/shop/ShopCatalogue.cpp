/*
 * Selects shop products from the balance data and turns their fields into what a tile shows: an
 * amount, a picture, texts and a price. The functions keep no state and look up the current
 * balance data, image table or localization at each call. Missing data gives an empty or neutral
 * result, so pages can draw early.
 */
#include "screens/shop/ShopCatalogue.h"

#include <algorithm>
#include <iterator>

#include "foundation/balance/BalanceDataManager.h"
#include "foundation/localization/Localization.h"
#include "foundation/presentation/ShopProductImageTable.h"
#include "platform/gfx/Sprite.h"
#include "platform/ui/Image.h"

std::vector<ShopProductData> ShopCatalogue::Products(ShopProductCategory category) {
  std::vector<ShopProductData> products;
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  if (balance == nullptr || !balance->BalanceData()) return products;
  const auto shop = balance->Shop();
  // The matches are copied out, so a caller may keep the list without holding on to the balance
  // data.
  std::copy_if(shop->products.begin(), shop->products.end(), std::back_inserter(products),
               [category](const ShopProductData& p) { return p.category == category; });
  return products;
}

int ShopCatalogue::Amount(const ShopProductData& product) {
  return product.resources.empty() ? 0 : product.resources.begin()->point;
}

void ShopCatalogue::SetIcon(eng::Image* image, const std::string& icon) {
  if (image == nullptr) return;
  const ShopProductImageTable* table = ShopProductImageTable::Instance();
  // Without an image table the sprite is set to null, so a reused tile does not keep the previous
  // product's picture.
  image->SetSprite(table ? table->GetImage(icon).Load<eng::Sprite>() : nullptr);
}

namespace {

std::string TextOr(const std::string& key) {
  const Localization& texts = Localization::Current();
  // Contains is asked first, so a product without a text gives an empty string and not whatever
  // Get returns for an unknown key.
  return texts.Contains(key) ? texts.Get(key) : std::string();
}

}  // namespace

std::string ShopCatalogue::DisplayName(const ShopProductData& product) {
  return TextOr("SHOP_PRODUCT_NAME_" + product.id);
}

std::string ShopCatalogue::DisplayDescription(const ShopProductData& product) {
  return TextOr("SHOP_PRODUCT_DESC_" + product.id);
}

std::string ShopCatalogue::PriceText(const ShopProductData& product) {
  const Localization& texts = Localization::Current();
  // The free flag outranks the price type: a free product priced at 500 gold still shows the free
  // text.
  if (product.free) return texts.Get("CONTEXT_SHOP_PRICE_FREE");
  switch (product.priceType) {
    case PriceType::Gold:
      return texts.GetFormat("CONTEXT_SHOP_PRICE_GOLD", product.price);
    case PriceType::Crystal:
      return texts.GetFormat("CONTEXT_SHOP_PRICE_CRYSTAL", product.price);
    case PriceType::Coin:
      return texts.GetFormat("CONTEXT_SHOP_PRICE_COIN", product.price);
    case PriceType::IAP:
      return texts.GetFormat("CONTEXT_SHOP_PRICE_IAP", product.price);
    case PriceType::Free:
      return texts.Get("CONTEXT_SHOP_PRICE_FREE");
  }
  // Reached only by a price type outside the cases above. With no default label, a compiler can
  // warn when a new type is added without a case.
  return "-";
}
