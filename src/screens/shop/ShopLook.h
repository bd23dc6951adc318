#pragma once

#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "app/ui/Palette.h"
#include "platform/gfx/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/shop/UIPriceTag.h"

// The shared pieces of the shop's templates: product tiles with a picture, captions and a buy
// button, drawn in code.
class ShopLook {
 public:
  static constexpr eng::Vector2 TileSize{340.0f, 440.0f};

  // The root of a tile for a shop grid: its size, fade group and panel; the transform that holds
  // the rest.
  static eng::Transform& Tile(eng::GameObject& root);
  // The product picture in the tile's upper half, clear of a caption line under it.
  static eng::Image& Picture(eng::Transform& tile, eng::Vector2 position = {0.0f, 60.0f});
  static eng::Text& Caption(eng::Transform& tile, const std::string& name, eng::Vector2 position, float fontSize,
                            eng::Color color = Palette::Plain);
  // The buy button along the tile's foot.
  static eng::Button& BuyButton(eng::Transform& tile, std::function<void()> onClick);
  // The label of a button made by BuyButton.
  static eng::Text& ButtonLabel(const eng::Button& button);
  // A price tag over the whole face of a button made by BuyButton, in place of its label.
  static UIPriceTag& ButtonPrice(const eng::Button& button);
  // A "sold out" cover over the whole tile, hidden.
  static eng::GameObject& SoldOut(eng::Transform& tile);
};
