/*
 * Draws a price as an icon and a text in one centred row. Both forms of Show lead to the same
 * decision: free, real money or game currency. ShowCurrency then picks the icon or hides it, and
 * the label gets the matching text. Create builds the row with its icon hidden, so a new tag has
 * no currency until one of these methods is called.
 */
#include "screens/shop/UIPriceTag.h"

#include "app/ui/UIPopupLook.h"
#include "foundation/localization/Localization.h"
#include "foundation/presentation/GameResourceIconTable.h"
#include "platform/core/NetFormat.h"
#include "platform/engine/GameObject.h"
#include "platform/gfx/Sprite.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UIBuilder.h"

namespace {

// The granted item a currency is drawn as; None for a price without a coin of the game.
GameResourceCategory CurrencyOf(PriceType type) {
  // The cases are listed without a default, so a compiler that warns about unhandled enum values
  // can point here when a price type is added.
  switch (type) {
    case PriceType::Gold:
      return GameResourceCategory::Gold;
    case PriceType::Crystal:
      return GameResourceCategory::Crystal;
    case PriceType::Coin:
      return GameResourceCategory::Coin;
    case PriceType::IAP:
    case PriceType::Free:
      break;
  }
  return GameResourceCategory::None;
}

}  // namespace

void UIPriceTag::ShowCurrency(PriceType type) {
  eng::Image* image = icon.Get();
  if (image == nullptr) return;
  // The icon table is asked only for a real currency. With None, no table or no loadable sprite,
  // the pointer stays null and the icon is switched off, so a reused tag does not keep the icon of
  // its last price.
  const GameResourceCategory currency = CurrencyOf(type);
  std::shared_ptr<eng::Sprite> sprite;
  if (const GameResourceIconTable* icons = GameResourceIconTable::Instance(); icons && currency != GameResourceCategory::None) {
    sprite = icons->Find(currency).small.Load<eng::Sprite>();
  }
  image->GetGameObject().SetActive(sprite != nullptr);
  if (sprite) image->SetSprite(std::move(sprite));
}

void UIPriceTag::Show(PriceType type, int price) {
  // A price of 0 or less counts as free except for real money, where the type alone decides. Gold
  // at 0 shows the free text and no icon, Crystal at 1200 shows its icon and 1,200, and IAP at 0
  // still uses the store text.
  const bool free = type == PriceType::Free || (price <= 0 && type != PriceType::IAP);
  // Runs before the label is tested, so a tag without a text still shows the right icon.
  ShowCurrency(free ? PriceType::Free : type);
  eng::Text* label = amountText.Get();
  if (label == nullptr) return;
  const Localization& texts = Localization::Current();
  if (free) {
    label->SetText(texts.Get("CONTEXT_SHOP_PRICE_FREE"));
  } else if (type == PriceType::IAP) {
    label->SetText(texts.GetFormat("CONTEXT_SHOP_PRICE_IAP", price));
  } else {
    label->SetText(eng::NetFormat::Format(price, "N0"));
  }
}

// The product's free flag outranks its price type and price: a flagged product at 500 crystals
// still reads as free.
void UIPriceTag::Show(const ShopProductData& product) { Show(product.free ? PriceType::Free : product.priceType, product.price); }

UIPriceTag& UIPriceTag::Create(eng::Transform& parent, const std::string& name, eng::Vector2 position, eng::Vector2 size,
                               float fontSize, eng::Color color) {
  eng::RectTransform& rect = eng::UIBuilder::CreateRect(name, parent, position, size);
  auto& row = rect.GetGameObject().AddComponent<eng::HorizontalLayoutGroup>();
  row.SetChildAlignment(eng::TextAnchor::MiddleCenter);
  row.SetSpacing(8.0f);
  // The row sets its children's widths from their preferred sizes and, with forced expansion off,
  // hands out no spare width; this keeps icon and amount together in the middle.
  row.SetChildControlWidth(true);
  row.SetChildForceExpandWidth(false);
  row.SetChildForceExpandHeight(false);
  auto& tag = rect.GetGameObject().AddComponent<UIPriceTag>();

  // The icon is slightly taller than the text: a font size of 40 gives a side of 44, and in a box
  // 300 wide the label starts with 256.
  const float side = fontSize * 1.1f;
  eng::Image& image = eng::UIBuilder::CreateImage("Icon", rect.GetTransform(), {}, {side, side}, eng::Color::white);
  image.SetRaycastTarget(false);
  image.SetPreserveAspect(true);
  auto& iconSize = image.GetGameObject().AddComponent<eng::LayoutElement>();
  // Since the row controls widths, the icon has to state its own. The equal minimum keeps a long
  // amount from squeezing it.
  iconSize.SetPreferredSize(eng::RectTransform::Axis::Horizontal, side);
  iconSize.SetMinSize(eng::RectTransform::Axis::Horizontal, side);
  image.GetGameObject().SetActive(false);
  tag.icon = image;

  eng::Text& label = UIPopupLook::Label(rect.GetTransform(), "Amount", {}, {size.x - side, size.y}, fontSize, color);
  label.SetRaycastTarget(false);
  // The row gives the amount just its measured width: it must never wrap at a rounding.
  label.SetHorizontalOverflow(eng::Text::HorizontalWrap::Overflow);
  tag.amountText = label;
  return tag;
}
