/*
 * Builds and fills a popup that describes one event product. Show creates the popup through
 * UIPopupManager and hands the product to Initialize, which writes the picture, texts, purchases
 * left and rewards into the widgets. Those widgets and their handles come from the builder that
 * RegisterTemplate stores under the path made from ClassName. The popup keeps its own copy of the
 * product and reads the number bought from the session.
 */
#include "screens/shop/UIEventShopProductDetailPopup.h"

#include <string>
#include <vector>

#include "app/ui/Palette.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/localization/Localization.h"
#include "net/Session.h"
#include "platform/engine/Template.h"
#include "platform/ui/UIBuilder.h"
#include "screens/results/ResultLook.h"
#include "screens/shop/ShopCatalogue.h"

UIEventShopProductDetailPopup& UIEventShopProductDetailPopup::Show(const ShopProductData& product) {
  UIEventShopProductDetailPopup& popup = UIPopupManager::Require().Create<UIEventShopProductDetailPopup>();
  popup.Initialize(product);
  return popup;
}

// The texts and the reward list are tested one by one, so a layout without one of them still gets
// the rest filled. The purchase count is read once here: a purchase made while the popup is open
// shows only after another call.
void UIEventShopProductDetailPopup::Initialize(const ShopProductData& product) {
  _source = product;
  ShopCatalogue::SetIcon(productImage.Get(), _source.icon);
  const std::string name = ShopCatalogue::DisplayName(_source);
  // A product without a display name shows its id, so the title is not left blank; a missing
  // description becomes a dash below.
  if (eng::Text* label = productNameText.Get()) label->SetText(name.empty() ? _source.id : name);
  const std::string description = ShopCatalogue::DisplayDescription(_source);
  if (eng::Text* label = productDescText.Get()) label->SetText(description.empty() ? "-" : description);
  const Session* session = Session::Instance();
  // Without a session nothing counts as bought. With a stock of 5 and 2 bought the text gets 3 and
  // 5; with no session it gets 5 and 5.
  const int bought = session ? session->GetShopProductPurchaseCount(_source.id) : 0;
  if (eng::Text* label = stockText.Get()) {
    label->SetText(Localization::Current().GetFormat("CONTEXT_PURCHASE_COUNT", _source.stock - bought, _source.stock));
  }
  if (UIRewardList* list = rewardList.Get()) {
    list->Bind(std::vector<Core::GameResource>(_source.resources.begin(), _source.resources.end()));
  }
}

void UIEventShopProductDetailPopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    eng::Transform& body = ResultLook::Panel(root, {1200.0f, 820.0f});
    auto& popup = root.AddComponent<UIEventShopProductDetailPopup>();
    popup.closeWhenClickBackground = true;
    popup.useDefaultBackground = true;
    // The button's callback holds this handle instead of a reference, so a click that arrives
    // after the popup is gone does nothing.
    const eng::Handle<UIEventShopProductDetailPopup> self(popup);

    popup.productNameText = ResultLook::Label(body, "Name", {0.0f, 340.0f}, {1100.0f, 80.0f}, 56.0f);
    popup.productNameText->SetColor(UIPopupLook::TitleColor);
    eng::Image& image = eng::UIBuilder::CreateImage("ProductImage", body, {-380.0f, 150.0f}, {260.0f, 260.0f},
                                                    Palette::Plain);
    image.SetRaycastTarget(false);
    image.SetPreserveAspect(true);
    popup.productImage = image;
    popup.productDescText = ResultLook::Label(body, "Desc", {150.0f, 190.0f}, {760.0f, 180.0f}, 34.0f);
    popup.stockText = ResultLook::Label(body, "Stock", {150.0f, 60.0f}, {760.0f, 60.0f}, 32.0f);
    popup.rewardList = UIRewardList::Create(body, {0.0f, -130.0f}, {1120.0f, 240.0f});
    UIPopupLook::TextButton(body, "Confirm", {0.0f, -330.0f}, {420.0f, 100.0f},
                            Localization::Current().Get("CONTEXT_CONFIRM"), UIPopupLook::ConfirmColor, [self] {
                              if (self) self->Close();
                            });
  });
}
