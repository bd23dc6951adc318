#pragma once

#include <string>

#include "foundation/balance/BalanceEnums.h"
#include "foundation/balance/ShopBalanceData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/gfx/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// A price as a player reads it: the currency's icon before the amount, the word for free, or the
// store's price of a real-money product. The icon and the amount sit side by side, centred in the
// tag's box whatever the amount's width.
class UIPriceTag : public eng::Component {
 public:
  eng::Handle<eng::Image> icon;
  eng::Handle<eng::Text> amountText;

  // A price in a game currency (the icon, then the amount with group separators); Free and a
  // price of nothing read as free, a real-money price as the store's text.
  void Show(PriceType type, int price);
  void Show(const ShopProductData& product);
  // The currency's icon beside an amount set elsewhere.
  void ShowCurrency(PriceType type);

  // A tag in a box of that size under parent.
  static UIPriceTag& Create(eng::Transform& parent, const std::string& name, eng::Vector2 position, eng::Vector2 size,
                            float fontSize, eng::Color color);
};
