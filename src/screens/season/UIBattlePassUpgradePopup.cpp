/*
 * Offers the battle pass and starts its purchase. Show looks the pass up in the shop data and
 * either queues an alert or creates the popup; Initialize copies the product and sets the button
 * caption and price row from it. OnClickUpgrade closes the popup and sends a verification, and the
 * purchase follows only if that succeeds. The request callbacks are tied to the game client and
 * hold their own copy of the product id, so they need nothing from the closed popup.
 */
#include "screens/season/UIBattlePassUpgradePopup.h"

#include <algorithm>

#include "app/ui/Palette.h"
#include "app/ui/ScreenZones.h"
#include "app/ui/UIAlerter.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UIBuilder.h"
#include "screens/modes/ModeRequests.h"
#include "screens/shop/ShopCatalogue.h"

UIBattlePassUpgradePopup* UIBattlePassUpgradePopup::Show() {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const ShopProductData* pass = nullptr;
  // Declared outside the block because pass points into this object's product list; the shared
  // pointer keeps it alive until Initialize has copied the product.
  std::shared_ptr<const ShopBalanceData> shop;
  if (balance != nullptr && balance->BalanceData()) {
    shop = balance->Shop();
    // The first product of the category wins, and later ones are ignored.
    const auto found = std::find_if(shop->products.begin(), shop->products.end(), [](const ShopProductData& p) {
      return p.category == ShopProductCategory::BattlePass;
    });
    if (found != shop->products.end()) pass = &*found;
  }
  // Reached without a balance manager, without loaded balance data, or when the shop holds no
  // battle pass.
  if (pass == nullptr) {
    // A fixed text, not a localization key.
    if (UIAlerter* alerter = UIAlerter::Instance()) alerter->Enqueue(Localization::Current().Get(NotReadyKey));
    return nullptr;
  }
  UIBattlePassUpgradePopup& popup = UIPopupManager::Require().Create<UIBattlePassUpgradePopup>();
  popup.Initialize(*pass);
  return &popup;
}

void UIBattlePassUpgradePopup::Initialize(const ShopProductData& product) {
  // A copy, because the click handler reads the id long after the caller's reference may have
  // ended.
  _battlePassData = product;
  if (eng::Text* label = upgradeButtonText.Get()) {
    const Localization& texts = Localization::Current();
    label->SetText(texts.Get(product.free ? "CONTEXT_FREE" : "CONTEXT_BATTLE_PASS_BUY"));
  }
  // A price is shown only when the free flag is off and the price type is not Free. Otherwise the
  // row is hidden and its text and icon are left untouched.
  const bool paid = !product.free && product.priceType != PriceType::Free;
  if (eng::GameObject* row = priceRow.Get()) row->SetActive(paid);
  if (!paid) return;
  if (eng::Text* label = priceText.Get()) label->SetText(ShopCatalogue::PriceText(product));
  if (eng::Image* icon = priceIcon.Get()) {
    // Real money has no currency art.
    const auto category = product.priceType == PriceType::Gold      ? GameResourceCategory::Gold
                          : product.priceType == PriceType::Crystal ? GameResourceCategory::Crystal
                          : product.priceType == PriceType::Coin    ? GameResourceCategory::Coin
                                                                    : GameResourceCategory::None;
    // Switched both ways, so an icon hidden for a real-money price returns when a currency price
    // is set. Only the icon is hidden; the price text stays.
    icon->GetGameObject().SetActive(category != GameResourceCategory::None);
    if (category != GameResourceCategory::None) UIPopupLook::SetResourceIcon(*icon, category);
  }
}

void UIBattlePassUpgradePopup::OnClickUpgrade() {
  // Copied before Close, since the popup and its product data may not outlive that call.
  const std::string id = _battlePassData.id;
  Close();
  // Held by the client: the purchase goes on when the popup has closed.
  auto verify = GameClient::Instance().VerifyShopProduct(id);
  // The callback must be attached before the request is moved into Sent below. It captures the id
  // by value because this function has returned by the time the answer arrives.
  verify->OnSuccess(GameClient::Instance().Lifetime(), [id](const Protocol::VerifyShopProductRes&) {
    ModeRequests::Sent(GameClient::Instance().PurchaseShopProduct(id, ""));
    return true;
  });
  ModeRequests::Sent(std::move(verify));
}

void UIBattlePassUpgradePopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    UIPopupLook::FullScreen(root);
    root.AddComponent<eng::CanvasGroup>();
    auto& popup = root.AddComponent<UIBattlePassUpgradePopup>();
    popup.closeWhenClickBackground = true;
    popup.useDefaultBackground = true;
    const eng::Handle<UIBattlePassUpgradePopup> self(popup);
    const Localization& texts = Localization::Current();

    // The title at the top, the offer under it, the price over the button at the foot.
    constexpr eng::Vector2 Size{900.0f, 620.0f};
    // 900 - 120 = 780, which leaves 60 on each side for the centred title, description and price
    // row.
    constexpr float Inner = Size.x - 120.0f;
    eng::Image& panel = UIPopupLook::Panel(root.GetTransform(), "Panel", {}, Size);
    eng::Transform& body = panel.GetTransform();
    eng::Text& title = UIPopupLook::Label(body, "Title", {}, {}, Palette::TitleFont + 4.0f, Palette::Title);
    ScreenZones::Pin(title.Rect(), ScreenZones::Top, {0.0f, -30.0f}, {Inner, 80.0f});
    title.SetText(texts.Get("CONTEXT_BATTLE_PASS_TITLE"));
    eng::Text& desc = UIPopupLook::Label(body, "Desc", {}, {}, 36.0f);
    ScreenZones::Pin(desc.Rect(), ScreenZones::Top, {0.0f, -130.0f}, {Inner, 200.0f});
    desc.SetText(texts.Get("CONTEXT_BATTLE_PASS_DESC"));
    popup.descText = desc;

    // Used for the button and for the price position above it, so a change of height moves both.
    constexpr eng::Vector2 ButtonSize{420.0f, 100.0f};
    constexpr float PriceHeight = 60.0f;
    eng::RectTransform& price = eng::UIBuilder::CreateRect("Price", body);
    // 40 below the button, 100 for its height and a gap of 20 put the row at 160 from the foot.
    ScreenZones::Pin(price, ScreenZones::Bottom, {0.0f, 40.0f + ButtonSize.y + 20.0f}, {Inner, PriceHeight});
    eng::HorizontalLayoutGroup& line = price.GetGameObject().AddComponent<eng::HorizontalLayoutGroup>();
    line.SetSpacing(12.0f);
    line.SetChildAlignment(eng::TextAnchor::MiddleCenter);
    line.SetChildForceExpandWidth(false);
    line.SetChildForceExpandHeight(false);
    // The crystal is just a starting picture; Initialize picks the icon for the actual price type.
    eng::Image& icon = UIPopupLook::ResourceIcon(price.GetTransform(), "Icon", GameResourceCategory::Crystal,
                                                 {Palette::IconSize, Palette::IconSize});
    popup.priceIcon = icon;
    eng::Text& amount = UIPopupLook::Label(price.GetTransform(), "Amount", {}, {Inner - 100.0f, PriceHeight}, 40.0f,
                                           Palette::Points);
    // Shrinks the label from its initial 680 to the width of its text, so that icon and amount are
    // centred as one group.
    amount.GetGameObject().AddComponent<eng::ContentSizeFitter>().SetHorizontalFit(
        eng::ContentSizeFitter::FitMode::PreferredSize);
    // Sized to its measured width, it must not wrap where the window's pixel size measures a
    // shade wider.
    amount.SetHorizontalOverflow(eng::Text::HorizontalWrap::Overflow);
    popup.priceText = amount;
    // Parent of both icon and amount, so hiding it removes the whole price line.
    popup.priceRow = price.GetGameObject();

    eng::Button& upgrade = UIPopupLook::TextButton(body, "Upgrade", {}, ButtonSize, texts.Get("CONTEXT_BATTLE_PASS_BUY"),
                                                   Palette::Confirm, [self] {
                                                     if (UIBattlePassUpgradePopup* target = self.Get()) target->OnClickUpgrade();
                                                   });
    ScreenZones::Pin(*upgrade.GetComponent<eng::RectTransform>(), ScreenZones::Bottom, {0.0f, 40.0f}, ButtonSize);
    // Initialize replaces the caption set above through this handle, for example for a free pass.
    // The argument true extends the search to inactive children.
    popup.upgradeButtonText = upgrade.GetGameObject().GetComponentInChildren<eng::Text>(true);
  });
}
