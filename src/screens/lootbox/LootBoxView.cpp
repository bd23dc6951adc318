#include "screens/lootbox/LootBoxView.h"

#include <functional>
#include <string>

#include "app/hud/UIBadge.h"
#include "app/ui/ScreenLinks.h"
#include "app/ui/UIMessagePopup.h"
#include "app/ui/UIPopupLook.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "net/Session.h"
#include "platform/core/NetFormat.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIBuilder.h"
#include "screens/lootbox/LootBoxOpening.h"
#include "screens/lootbox/UILootBoxGuidePopup.h"

void LootBoxView::OnInitialize() {
  EventBus& bus = EventBus::Instance();
  _listeners.Clear();
  _listeners.Add(bus.lootBoxOpened.Subscribe([this](const Protocol::OpenLootBoxRes&) { Invalidate(); }));
  _listeners.Add(bus.coinChanged.Subscribe([this](int) { Invalidate(); }));
  _listeners.Add(bus.crystalChanged.Subscribe([this](int) { Invalidate(); }));
}

void LootBoxView::OnCleanUp() { _listeners.Clear(); }

void LootBoxView::Invalidate() {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const Session* session = Session::Instance();
  if (balance == nullptr || !balance->IsLoaded() || session == nullptr) return;
  const int normalPrice = balance->FindLootBox(LootBoxCategory::Normal).price;
  const int premiumPrice = balance->FindLootBox(LootBoxCategory::Premium).price;
  const auto set = [](const eng::Handle<eng::Text>& label, const std::string& text) {
    if (eng::Text* shown = label.Get()) shown->SetText(text);
  };
  set(normalBoxCostText, eng::NetFormat::Format("{0:N0}", normalPrice));
  set(normal10BoxCostText, eng::NetFormat::Format("{0:N0}", 10 * normalPrice));
  set(premiumBoxCostText, eng::NetFormat::Format("{0:N0}", premiumPrice));
  set(premium10BoxCostText, eng::NetFormat::Format("{0:N0}", 10 * premiumPrice));
  const auto ad = balance->Ad();
  set(remainedNormalBoxAdViewCount, eng::NetFormat::Format("({0}/{1})", session->RemainedNormalLootBoxAdViewCount(),
                                                           ad->dailyNormalLootBoxViewCount));
  set(remainedPremiumBoxAdViewCount, eng::NetFormat::Format("({0}/{1})", session->RemainedPremiumLootBoxAdViewCount(),
                                                            ad->dailyPremiumLootBoxViewCount));
}

void LootBoxView::OpenWithPay(Protocol::LootBox kind) {
  const bool premium = kind == Protocol::Premium1WithPay || kind == Protocol::Premium10WithPay;
  const std::string_view key =
      premium ? "CONTEXT_MESSAGE_POPUP_OPEN_PREMIUM_LOOTBOX" : "CONTEXT_MESSAGE_POPUP_OPEN_NORMAL_LOOTBOX";
  UIMessagePopup::YesNo(Localization::Current().Get(key), [kind](UIMessagePopup::Result result) {
    if (result == UIMessagePopup::Result::Yes) LootBoxOpening::Send(kind);
  });
}

void LootBoxView::OnClickOpenNormalLootBoxWithAd() { LootBoxOpening::WithAd(LootBoxCategory::Normal); }

void LootBoxView::OnClickOpenPremiumLootBoxWithAd() { LootBoxOpening::WithAd(LootBoxCategory::Premium); }

void LootBoxView::OnClickGuide_Normal() { UILootBoxGuidePopup::Show(LootBoxCategory::Normal); }

void LootBoxView::OnClickGuide_Premium() { UILootBoxGuidePopup::Show(LootBoxCategory::Premium); }

void LootBoxView::OnClickSetPreferredHero() {
  ScreenLinks::Run(ScreenLinks::preferredCardsPopup, "the preferred heroes popup");
}

namespace {

const eng::Color NormalColor{0.25f, 0.45f, 0.75f, 1.0f};
const eng::Color PremiumColor{0.6f, 0.3f, 0.75f, 1.0f};
const eng::Color AdColor{0.95f, 0.65f, 0.15f, 1.0f};
const eng::Color CostColor{1.0f, 0.9f, 0.55f, 1.0f};

using Click = void (LootBoxView::*)();

std::function<void()> On(const eng::Handle<LootBoxView>& self, Click click) {
  return [self, click] {
    if (LootBoxView* view = self.Get()) (view->*click)();
  };
}

// A button with its caption above and a second line (a price, a count) below; the second line.
eng::Text& TwoLineButton(eng::Transform& parent, const std::string& name, eng::Vector2 position,
                         const std::string& caption, eng::Color color, std::function<void()> onClick,
                         BadgeType badge = BadgeType::None) {
  eng::Button& button = UIPopupLook::TextButton(parent, name, position, {500.0f, 130.0f}, "", color, std::move(onClick));
  eng::Text& title = UIPopupLook::Label(button.GetTransform(), "Caption", {0.0f, 24.0f}, {480.0f, 60.0f}, 40.0f);
  title.SetRaycastTarget(false);
  title.SetText(caption);
  eng::Text& second = UIPopupLook::Label(button.GetTransform(), "Value", {0.0f, -30.0f}, {480.0f, 50.0f}, 34.0f, CostColor);
  second.SetRaycastTarget(false);
  if (badge != BadgeType::None) UIBadge::Place(button.GetTransform(), badge, {230.0f, 45.0f});
  return second;
}

struct BoxColumn {
  float x;
  const char* name;
  std::string_view titleKey;
  eng::Color color;
  Click one, ten, ad, guide;
  BadgeType oneBadge, tenBadge;
};

}  // namespace

LootBoxView& LootBoxView::Create(eng::Transform& parent) {
  eng::RectTransform& rect = eng::UIBuilder::CreateRect("LootBoxView", parent);
  rect.Stretch();
  eng::GameObject& object = rect.GetGameObject();
  object.SetActive(false);
  LootBoxView& view = object.AddComponent<LootBoxView>();
  const eng::Handle<LootBoxView> self(view);
  const Localization& texts = Localization::Current();

  const BoxColumn columns[] = {
      {-480.0f, "Normal", "CONTEXT_NORMAL_LOOT_BOX", NormalColor, &LootBoxView::OnClickOpenNormalLootBox_1,
       &LootBoxView::OnClickOpenNormalLootBox_10, &LootBoxView::OnClickOpenNormalLootBoxWithAd,
       &LootBoxView::OnClickGuide_Normal, BadgeType::CanOpenNormalLootBox1, BadgeType::CanOpenNormalLootBox10},
      {480.0f, "Premium", "CONTEXT_PREMIUM_LOOT_BOX", PremiumColor, &LootBoxView::OnClickOpenPremiumLootBox_1,
       &LootBoxView::OnClickOpenPremiumLootBox_10, &LootBoxView::OnClickOpenPremiumLootBoxWithAd,
       &LootBoxView::OnClickGuide_Premium, BadgeType::CanOpenPremiumLootBox1, BadgeType::CanOpenPremiumLootBox10},
  };
  eng::Handle<eng::Text>* labels[2][3] = {
      {&view.normalBoxCostText, &view.normal10BoxCostText, &view.remainedNormalBoxAdViewCount},
      {&view.premiumBoxCostText, &view.premium10BoxCostText, &view.remainedPremiumBoxAdViewCount}};
  int index = 0;
  for (const BoxColumn& column : columns) {
    const std::string name = column.name;
    eng::Image& panel = UIPopupLook::Panel(rect.GetTransform(), name + "Box", {column.x, 20.0f}, {560.0f, 720.0f});
    panel.SetRaycastTarget(false);
    eng::Transform& box = panel.GetTransform();
    UIPopupLook::Label(box, "Title", {0.0f, 300.0f}, {520.0f, 80.0f}, 56.0f, UIPopupLook::TitleColor)
        .SetText(texts.Get(column.titleKey));
    *labels[index][0] = TwoLineButton(box, "Open1", {0.0f, 160.0f}, texts.Get("CONTEXT_LOOT_BOX_OPEN_1"), column.color,
                                      On(self, column.one), column.oneBadge);
    *labels[index][1] = TwoLineButton(box, "Open10", {0.0f, 20.0f}, texts.Get("CONTEXT_LOOT_BOX_OPEN_10"),
                                      column.color, On(self, column.ten), column.tenBadge);
    *labels[index][2] = TwoLineButton(box, "OpenWithAd", {0.0f, -120.0f}, texts.Get("CONTEXT_LOOT_BOX_OPEN_WITH_AD"),
                                      AdColor, On(self, column.ad));
    UIPopupLook::TextButton(box, "Guide", {0.0f, -265.0f}, {500.0f, 100.0f}, texts.Get("CONTEXT_LOOT_BOX_GUIDE"),
                            UIPopupLook::CancelColor, On(self, column.guide));
    ++index;
  }
  UIPopupLook::TextButton(rect.GetTransform(), "SetPreferredHero", {0.0f, 20.0f}, {360.0f, 140.0f},
                          texts.Get("CONTEXT_SET_PREFERRED_HERO"), UIPopupLook::ConfirmColor,
                          On(self, &LootBoxView::OnClickSetPreferredHero));
  return view;
}
