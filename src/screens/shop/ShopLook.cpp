/*
 * Builds the parts that shop tiles share, each added under the transform the caller passes in.
 * Tile comes first, as it prepares the root that the picture, captions, button and cover go on.
 * Pictures, captions and the cover ignore taps, so these reach the panel or the button underneath.
 */
#include "screens/shop/ShopLook.h"

#include "app/ui/UIPopupLook.h"
#include "foundation/localization/Localization.h"
#include "platform/ui/UIBuilder.h"
#include "screens/mail/ScrollColumn.h"

eng::Transform& ShopLook::Tile(eng::GameObject& root) {
  ScrollColumn::ItemRoot(root, TileSize);
  // The tile's panel takes the taps for the item.
  eng::Image& panel = UIPopupLook::Panel(root.GetTransform(), "Panel", {}, TileSize, Palette::Row);
  // Makes the panel follow the root's size if a layout changes it.
  panel.Rect().Stretch();
  return root.GetTransform();
}

eng::Image& ShopLook::Picture(eng::Transform& tile, eng::Vector2 position) {
  eng::Image& image = eng::UIBuilder::CreateImage("ProductImage", tile, position, {200.0f, 200.0f},
                                                  Palette::Plain);
  image.SetRaycastTarget(false);
  image.SetPreserveAspect(true);
  return image;
}

eng::Text& ShopLook::Caption(eng::Transform& tile, const std::string& name, eng::Vector2 position, float fontSize,
                             eng::Color color) {
  // The box follows the tile and the font: 340 - 20 = 320 wide, and at font size 48 it is 67.2
  // high.
  eng::Text& label = UIPopupLook::Label(tile, name, position, {TileSize.x - 20.0f, fontSize * 1.4f}, fontSize, color);
  label.SetRaycastTarget(false);
  return label;
}

eng::Button& ShopLook::BuyButton(eng::Transform& tile, std::function<void()> onClick) {
  // The label starts empty: a tile fills it through ButtonLabel or has ButtonPrice put a tag in
  // its place.
  return UIPopupLook::TextButton(tile, "BuyButton", {0.0f, -170.0f}, {280.0f, 80.0f}, "", UIPopupLook::ConfirmColor,
                                 std::move(onClick));
}

eng::Text& ShopLook::ButtonLabel(const eng::Button& button) {
  // Dereferenced without a test, so the button must have a text among its children, as one made by
  // BuyButton has.
  return *button.GetGameObject().GetComponentInChildren<eng::Text>(true);
}

UIPriceTag& ShopLook::ButtonPrice(const eng::Button& button) {
  eng::Text& label = ButtonLabel(button);
  // The label is hidden, not removed: its font size and colour are still read below to style the
  // tag.
  label.GetGameObject().SetActive(false);
  const eng::Vector2 size = button.GetGameObject().GetComponent<eng::RectTransform>()->SizeDelta();
  return UIPriceTag::Create(button.GetTransform(), "Price", {}, size, label.FontSize(), label.GetColor());
}

eng::GameObject& ShopLook::SoldOut(eng::Transform& tile) {
  eng::Image& cover = eng::UIBuilder::CreateImage("SoldOut", tile, {}, TileSize, Palette::Dim);
  cover.Rect().Stretch();
  // Taps go through to the buy control, which tells why there is nothing to buy.
  cover.SetRaycastTarget(false);
  eng::Text& label = UIPopupLook::Label(cover.GetTransform(), "Label", {}, {TileSize.x, 80.0f}, 52.0f,
                                        Palette::Unable);
  label.SetRaycastTarget(false);
  label.SetText(Localization::Current().Get("CONTEXT_SOLD_OUT"));
  // Hidden until the tile switches the returned object on. The label is a child of the cover, so
  // it appears and disappears with it.
  cover.GetGameObject().SetActive(false);
  return cover.GetGameObject();
}
