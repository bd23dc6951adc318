#include "screens/shop/ShopLook.h"

#include "app/ui/UIPopupLook.h"
#include "foundation/localization/Localization.h"
#include "platform/ui/UIBuilder.h"
#include "screens/mail/ScrollColumn.h"

const eng::Color ShopLook::GoldColor{1.0f, 0.85f, 0.3f, 1.0f};
const eng::Color ShopLook::CrystalColor{0.55f, 0.85f, 1.0f, 1.0f};
const eng::Color ShopLook::SoldOutColor{0.0f, 0.0f, 0.0f, 0.65f};

eng::Transform& ShopLook::Tile(eng::GameObject& root) {
  ScrollColumn::ItemRoot(root, TileSize);
  // The tile's panel takes the taps for the item.
  eng::Image& panel = UIPopupLook::Panel(root.GetTransform(), "Panel", {}, TileSize, eng::Color(0.2f, 0.24f, 0.34f, 1.0f));
  panel.Rect().Stretch();
  return root.GetTransform();
}

eng::Image& ShopLook::Picture(eng::Transform& tile, eng::Vector2 position) {
  eng::Image& image = eng::UIBuilder::CreateImage("ProductImage", tile, position, {220.0f, 220.0f},
                                                  eng::Color(1.0f, 1.0f, 1.0f, 1.0f));
  image.SetRaycastTarget(false);
  image.SetPreserveAspect(true);
  return image;
}

eng::Text& ShopLook::Caption(eng::Transform& tile, const std::string& name, eng::Vector2 position, float fontSize,
                             eng::Color color) {
  eng::Text& label = UIPopupLook::Label(tile, name, position, {TileSize.x - 20.0f, fontSize * 1.4f}, fontSize, color);
  label.SetRaycastTarget(false);
  return label;
}

eng::Button& ShopLook::BuyButton(eng::Transform& tile, std::function<void()> onClick) {
  return UIPopupLook::TextButton(tile, "BuyButton", {0.0f, -170.0f}, {280.0f, 80.0f}, "", UIPopupLook::ConfirmColor,
                                 std::move(onClick));
}

eng::Text& ShopLook::ButtonLabel(const eng::Button& button) {
  return *button.GetGameObject().GetComponentInChildren<eng::Text>(true);
}

UIPriceTag& ShopLook::ButtonPrice(const eng::Button& button) {
  eng::Text& label = ButtonLabel(button);
  label.GetGameObject().SetActive(false);
  const eng::Vector2 size = button.GetGameObject().GetComponent<eng::RectTransform>()->SizeDelta();
  return UIPriceTag::Create(button.GetTransform(), "Price", {}, size, label.FontSize(), label.GetColor());
}

eng::GameObject& ShopLook::SoldOut(eng::Transform& tile) {
  eng::Image& cover = eng::UIBuilder::CreateImage("SoldOut", tile, {}, TileSize, SoldOutColor);
  cover.Rect().Stretch();
  // Taps go through to the buy control, which tells why there is nothing to buy.
  cover.SetRaycastTarget(false);
  eng::Text& label = UIPopupLook::Label(cover.GetTransform(), "Label", {}, {TileSize.x, 80.0f}, 52.0f,
                                        eng::Color(1.0f, 0.4f, 0.35f, 1.0f));
  label.SetRaycastTarget(false);
  label.SetText(Localization::Current().Get("CONTEXT_SOLD_OUT"));
  cover.GetGameObject().SetActive(false);
  return cover.GetGameObject();
}
