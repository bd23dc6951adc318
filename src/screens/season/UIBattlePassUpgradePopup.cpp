#include "screens/season/UIBattlePassUpgradePopup.h"

#include <algorithm>

#include "app/ui/UIAlerter.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/ui/CanvasGroup.h"
#include "screens/modes/ModeRequests.h"

UIBattlePassUpgradePopup* UIBattlePassUpgradePopup::Show() {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const ShopProductData* pass = nullptr;
  std::shared_ptr<const ShopBalanceData> shop;
  if (balance != nullptr && balance->BalanceData()) {
    shop = balance->Shop();
    const auto found = std::find_if(shop->products.begin(), shop->products.end(), [](const ShopProductData& p) {
      return p.category == ShopProductCategory::BattlePass;
    });
    if (found != shop->products.end()) pass = &*found;
  }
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
  _battlePassData = product;
  if (eng::Text* label = upgradeButtonText.Get()) {
    const Localization& texts = Localization::Current();
    label->SetText(texts.Get(product.free ? "CONTEXT_FREE" : "CONTEXT_BATTLE_PASS_BUY"));
  }
}

void UIBattlePassUpgradePopup::OnClickUpgrade() {
  const std::string id = _battlePassData.id;
  Close();
  // Held by the client: the purchase goes on when the popup has closed.
  auto verify = GameClient::Instance().VerifyShopProduct(id);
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

    eng::Image& panel = UIPopupLook::Panel(root.GetTransform(), "Panel", {}, {900.0f, 620.0f});
    eng::Transform& body = panel.GetTransform();
    UIPopupLook::Label(body, "Title", {0.0f, 230.0f}, {800.0f, 80.0f}, 52.0f, UIPopupLook::TitleColor)
        .SetText(texts.Get("CONTEXT_BATTLE_PASS_TITLE"));
    eng::Text& desc = UIPopupLook::Label(body, "Desc", {0.0f, 40.0f}, {780.0f, 240.0f}, 36.0f);
    desc.SetText(texts.Get("CONTEXT_BATTLE_PASS_DESC"));
    popup.descText = desc;
    eng::Button& upgrade = UIPopupLook::TextButton(body, "Upgrade", {0.0f, -210.0f}, {420.0f, 100.0f},
                                                   texts.Get("CONTEXT_BATTLE_PASS_BUY"), UIPopupLook::ConfirmColor, [self] {
                                                     if (UIBattlePassUpgradePopup* target = self.Get()) target->OnClickUpgrade();
                                                   });
    popup.upgradeButtonText = upgrade.GetGameObject().GetComponentInChildren<eng::Text>(true);
  });
}
