/*
 * Shows one card offer of the special shop and buys it on a click. Bind takes a new offer and sets
 * everything, including the card picture, which loads on its own time; Refresh rewrites just the
 * stock and the sold-out overlay. While enabled, the item listens for changes to its offer and
 * takes over the new data. Disabling discards the offer, so the item needs another Bind before it
 * can be used again. A purchase is sent only after the server has verified the offer.
 */
#include "screens/shop/UISpecialShopProductListItem.h"

#include <string>

#include "app/ui/Palette.h"
#include "app/ui/UIPopupLook.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizationUtils.h"
#include "foundation/presentation/PresentationTables.h"
#include "net/GameClient.h"
#include "platform/anim/Tweens.h"
#include "platform/core/NetFormat.h"
#include "platform/engine/Resources.h"
#include "platform/ui/UIBuilder.h"
#include "screens/lootbox/LootBoxLook.h"
#include "screens/modes/ModeRequests.h"
#include "screens/shop/ShopLook.h"

void UISpecialShopProductListItem::Bind(const Core::SpecialShopProduct& product) {
  _source = product;
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const std::optional<CardData> card = balance ? balance->FindCard(_source.type) : std::nullopt;
  // A card the balance data lacks leaves the background fully transparent.
  eng::Color top(0.0f, 0.0f, 0.0f, 0.0f);
  eng::Color bottom(0.0f, 0.0f, 0.0f, 0.0f);
  // Both the card and the palette are needed, as the card gives the tier and the palette turns the
  // tier into two colours.
  if (card && colorPalette) {
    const CardColorPalette::Data colours = colorPalette->Find(card->tier);
    top = LootBoxLook::ToColor(colours.bgTop);
    bottom = LootBoxLook::ToColor(colours.bgBottom);
  }
  if (eng::Gradient* background = bgImage.Get()) background->SetColors(top, bottom);

  // A recycled item must not show the picture of the offer it held before.
  if (_imageRequest) _imageRequest->Cancel();
  _imageRequest = nullptr;
  if (eng::Image* image = cardImage.Get(); image != nullptr && ResourceLoader::Instance() != nullptr) {
    // The picture may finish loading after the image object is gone, so the callback holds a
    // handle and looks it up again. Fitting waits for the load because the size of the art is not
    // known before.
    const eng::Handle<eng::Image> shown(*image);
    _imageRequest = ResourceLoader::LoadCardImage(_source.type, *image, false, [shown] {
      if (eng::Image* loaded = shown.Get()) UIPopupLook::FitInParent(*loaded);
    });
  }
  if (eng::Text* label = cardText.Get()) label->SetText(LocalizationUtils::MakeCardName(_source.type));
  if (eng::Text* label = amountText.Get()) label->SetText(eng::NetFormat::Format(_source.amount, "N0"));
  if (eng::Text* label = costText.Get()) label->SetText(eng::NetFormat::Format(_source.cost, "N0"));
  // Called last, when _source is already the new offer, so an overlay left from a sold-out offer
  // is switched off for one in stock.
  Refresh();
}

void UISpecialShopProductListItem::Refresh() {
  if (eng::Text* label = stockText.Get()) {
    label->SetText(Localization::Current().GetFormat("CONTEXT_SPECIAL_SHOP_PRODUCT_PURCHASES_AVAILABLE", _source.stock));
  }
  // Stock here is what is still left, so 0 or less means sold out; no purchase count has to be
  // subtracted.
  if (eng::GameObject* soldOut = soldOutStateObj.Get()) soldOut->SetActive(_source.stock <= 0);
}

void UISpecialShopProductListItem::OnEnable() {
  EventBus& bus = EventBus::Instance();
  // Clearing before subscribing keeps a second enable from doubling the handlers, which would also
  // play the sold-out animation twice.
  _listeners.Clear();
  _listeners.Add(bus.goldChanged.Subscribe([this](int) { Refresh(); }));
  _listeners.Add(bus.crystalChanged.Subscribe([this](int) { Refresh(); }));
  _listeners.Add(bus.specialShopProductChanged.Subscribe(
      [this](const Core::SpecialShopProduct& product) { OnSpecialShopProductChanged(product); }));
}

void UISpecialShopProductListItem::OnDisable() {
  // With the offer gone, a click finds no id and change events for the old offer no longer match.
  _source = Core::SpecialShopProduct::Null;
  _listeners.Clear();
}

void UISpecialShopProductListItem::OnSpecialShopProductChanged(const Core::SpecialShopProduct& product) {
  // Offers are matched by _id, not by card type, so two offers of the same card are kept apart.
  if (product._id != _source._id) return;
  _source = product;
  // Must come before the animation, as it switches on the overlay that is then punched. A stock
  // going from 3 to 2 only changes the text; from 1 to 0 it shows the overlay and punches it. Bind
  // never animates, so an offer that arrives sold out appears still.
  Refresh();
  if (_source.stock > 0) return;
  if (eng::GameObject* soldOut = soldOutStateObj.Get()) {
    eng::Tweens::PunchScale(soldOut->GetTransform(), {0.1f, 0.1f, 0.1f}, 0.2f, 10, 1.0f);
  }
}

void UISpecialShopProductListItem::OnClickBuy() {
  // An item waiting for its list's next fill holds no offer.
  if (_source._id.empty()) return;
  GameClient& client = GameClient::Instance();
  auto verify = client.VerifySpecialShopProduct(_source._id);
  // The purchase follows a passed verification even when the item has been recycled meanwhile.
  verify->OnSuccess(client.Lifetime(), [id = _source._id](const Protocol::VerifySpecialShopProductRes&) {
    ModeRequests::Sent(GameClient::Instance().PurchaseSpecialShopProduct(id));
    return true;
  });
  ModeRequests::Sent(std::move(verify));
}

std::shared_ptr<const eng::Template> UISpecialShopProductListItem::Template() {
  // The template object is made once, on the first call, and shared by later callers. Its builder
  // must set the handles, since the other methods skip what is not set.
  static const auto made = std::make_shared<const eng::Template>(std::string(TemplateName), [](eng::GameObject& root) {
    eng::Transform& tile = ShopLook::Tile(root);
    auto& item = root.AddComponent<UISpecialShopProductListItem>();
    const eng::Handle<UISpecialShopProductListItem> self(item);
    item.colorPalette = eng::Resources::Load<CardColorPalette>(PresentationTables::ResourceName("CardColorPalette"));

    eng::Image& background = eng::UIBuilder::CreateImage("Background", tile, {0.0f, 40.0f},
                                                         {ShopLook::TileSize.x - 20.0f, 340.0f},
                                                         Palette::Plain);
    background.SetRaycastTarget(false);
    item.bgImage = background.GetGameObject().AddComponent<eng::Gradient>();
    // The card art comes at its own size and place: it is shrunk into the room between the
    // name and the line of stock and amount, so its name plate stays clear of them.
    eng::RectTransform& frame = eng::UIBuilder::CreateRect("CardFrame", tile, {0.0f, 45.0f}, {230.0f, 230.0f});
    // The image has to stay a child of the frame: once the art is loaded it is fitted into its
    // parent, and that is the frame's 230 by 230 room.
    eng::Image& card = eng::UIBuilder::CreateImage("CardImage", frame.GetTransform(), {}, {240.0f, 240.0f},
                                                   Palette::Plain);
    card.SetRaycastTarget(false);
    item.cardImage = card;
    item.cardText = ShopLook::Caption(tile, "CardName", {0.0f, 185.0f}, 34.0f);
    // "N left" on the left of one line under the card, the number of cards on its right.
    constexpr float Half = ShopLook::TileSize.x * 0.5f - 20.0f;
    // Half is the width of one text, half the tile less a margin of 20. A tile 340 wide would give
    // 150: the stock, centred at -75, covers -150 to 0 and the amount, centred at 75, covers 0 to
    // 150, so they meet without overlapping.
    eng::Text& stock = ShopLook::Caption(tile, "Stock", {-Half * 0.5f, -102.0f}, 26.0f);
    stock.Rect().SetSizeDelta({Half, 40.0f});
    stock.SetAlignment(eng::TextAnchor::MiddleLeft);
    item.stockText = stock;
    eng::Text& amount = ShopLook::Caption(tile, "Amount", {Half * 0.5f, -102.0f}, 36.0f, Palette::Gold);
    amount.Rect().SetSizeDelta({Half, 50.0f});
    amount.SetAlignment(eng::TextAnchor::MiddleRight);
    item.amountText = amount;

    eng::Button& buy = ShopLook::BuyButton(tile, [self] {
      if (self) self->OnClickBuy();
    });
    item.buyButton = buy;
    // The special shop sells for gold.
    UIPriceTag& price = ShopLook::ButtonPrice(buy);
    // Only the icon is set through the tag, and once is enough as the currency does not change.
    // Bind writes the number straight into the tag's label, so a cost of 0 reads as 0 and not as
    // the free text.
    price.ShowCurrency(PriceType::Gold);
    item.costImage = price.icon;
    item.costText = price.amountText;
    item.soldOutStateObj = ShopLook::SoldOut(tile);
  });
  return made;
}
