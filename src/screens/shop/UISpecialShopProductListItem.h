#pragma once

#include <memory>
#include <string_view>

#include "app/resources/ResourceLoader.h"
#include "app/widgets/UIListItem.h"
#include "foundation/core/SpecialShopProduct.h"
#include "foundation/events/GameEvent.h"
#include "foundation/presentation/CardColorPalette.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// A card offer of the special shop: the card on a background of its tier's colours, how many
// copies, the price, and how many more times it can be bought.
class UISpecialShopProductListItem : public UIListItem {
 public:
  static constexpr std::string_view TemplateName = "UI/UISpecialShopProductListItem";

  std::shared_ptr<const CardColorPalette> colorPalette;
  eng::Handle<eng::Text> cardText;
  eng::Handle<eng::Image> cardImage;
  eng::Handle<eng::Gradient> bgImage;
  eng::Handle<eng::Image> costImage;
  eng::Handle<eng::Text> costText;
  eng::Handle<eng::Text> amountText;
  eng::Handle<eng::Button> buyButton;
  eng::Handle<eng::Text> stockText;
  eng::Handle<eng::GameObject> soldOutStateObj;

  void Bind(const Core::SpecialShopProduct& product);
  const Core::SpecialShopProduct& Source() const { return _source; }
  void Refresh() override;

  // Verifies the offer with the server, then buys it; the server checks the price and stock.
  void OnClickBuy();

  static std::shared_ptr<const eng::Template> Template();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnSpecialShopProductChanged(const Core::SpecialShopProduct& product);

  Core::SpecialShopProduct _source;
  ResourceLoader::RequestPtr _imageRequest;
  EventSubscriptions _listeners;
};
