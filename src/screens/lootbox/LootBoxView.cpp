/*
 * Builds the loot-box screen in code and keeps its prices, currencies and advertisement counts
 * current. Create lays out both boxes from one table and stores handles to the labels; Invalidate
 * later fills those labels from the balance data and the session, when the view is shown and when
 * an opening, the coins or the crystals change. The buttons lead to a confirmation, an
 * advertisement, the guide or the preferred heroes popup. No box is opened here directly: requests
 * go through LootBoxOpening.
 */
#include "screens/lootbox/LootBoxView.h"

#include <functional>
#include <string>

#include "app/hud/UIBadge.h"
#include "app/ui/ScreenLinks.h"
#include "app/ui/UIMessagePopup.h"
#include "app/ui/Palette.h"
#include "app/ui/ScreenZones.h"
#include "app/ui/UIPopupLook.h"
#include "app/widgets/UIFitInParent.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "net/Session.h"
#include "platform/core/NetFormat.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIBuilder.h"
#include "screens/lootbox/LootBoxOpening.h"
#include "screens/lootbox/UILootBoxGuidePopup.h"
#include "screens/shop/UIPriceTag.h"

void LootBoxView::OnInitialize() {
  EventBus& bus = EventBus::Instance();
  // Clearing first keeps a second initialization from subscribing the same handlers twice.
  _listeners.Clear();
  // The handlers hold a bare this, so they must not outlive the view; OnCleanUp drops them.
  _listeners.Add(bus.lootBoxOpened.Subscribe([this](const Protocol::OpenLootBoxRes&) { Invalidate(); }));
  _listeners.Add(bus.coinChanged.Subscribe([this](int) { Invalidate(); }));
  _listeners.Add(bus.crystalChanged.Subscribe([this](int) { Invalidate(); }));
}

void LootBoxView::OnCleanUp() { _listeners.Clear(); }

void LootBoxView::Invalidate() {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const Session* session = Session::Instance();
  // Until the data is loaded and a session exists the labels keep their earlier text; a later
  // event or showing fills them.
  if (balance == nullptr || !balance->IsLoaded() || session == nullptr) return;
  // The ten-box labels show ten times this price, with no figure of their own: a price of 300
  // gives 3000 for ten.
  const int normalPrice = balance->FindLootBox(LootBoxCategory::Normal).price;
  const int premiumPrice = balance->FindLootBox(LootBoxCategory::Premium).price;
  // A handle whose label is gone is skipped, so a partly built view can still be refreshed.
  const auto set = [](const eng::Handle<eng::Text>& label, const std::string& text) {
    if (eng::Text* shown = label.Get()) shown->SetText(text);
  };
  set(normalBoxCostText, eng::NetFormat::Format("{0:N0}", normalPrice));
  set(normal10BoxCostText, eng::NetFormat::Format("{0:N0}", 10 * normalPrice));
  set(premiumBoxCostText, eng::NetFormat::Format("{0:N0}", premiumPrice));
  set(premium10BoxCostText, eng::NetFormat::Format("{0:N0}", 10 * premiumPrice));
  // Each box's price in its own currency.
  const PriceType currencies[] = {balance->FindLootBox(LootBoxCategory::Normal).priceType,
                                  balance->FindLootBox(LootBoxCategory::Premium).priceType};
  // Index 0 is the normal box and 1 the premium one, both here and in the table that Create walks.
  // The two orders must stay the same, or the tags show the other box's currency.
  for (int box = 0; box < 2; ++box) {
    for (const eng::Handle<UIPriceTag>& tag : _priceTags[box]) {
      if (UIPriceTag* shown = tag.Get()) shown->ShowCurrency(currencies[box]);
    }
  }
  const auto ad = balance->Ad();
  set(remainedNormalBoxAdViewCount, eng::NetFormat::Format("({0}/{1})", session->RemainedNormalLootBoxAdViewCount(),
                                                           ad->dailyNormalLootBoxViewCount));
  set(remainedPremiumBoxAdViewCount, eng::NetFormat::Format("({0}/{1})", session->RemainedPremiumLootBoxAdViewCount(),
                                                            ad->dailyPremiumLootBoxViewCount));
}

void LootBoxView::OpenWithPay(Protocol::LootBox kind) {
  // The kinds not named here, advertisement kinds included, would get the normal box's question,
  // so a new paid premium kind has to be added to this test.
  const bool premium = kind == Protocol::Premium1WithPay || kind == Protocol::Premium10WithPay;
  const std::string_view key =
      premium ? "CONTEXT_MESSAGE_POPUP_OPEN_PREMIUM_LOOTBOX" : "CONTEXT_MESSAGE_POPUP_OPEN_NORMAL_LOOTBOX";
  // The answer comes later, so the kind is copied into the callback; any result other than Yes
  // sends nothing.
  UIMessagePopup::YesNo(Localization::Current().Get(key), [kind](UIMessagePopup::Result result) {
    if (result == UIMessagePopup::Result::Yes) LootBoxOpening::Send(kind);
  });
}

// The returned bool is not needed here: the view stays as it is, and WithAd shows its own
// messages.
void LootBoxView::OnClickOpenNormalLootBoxWithAd() { LootBoxOpening::WithAd(LootBoxCategory::Normal); }

void LootBoxView::OnClickOpenPremiumLootBoxWithAd() { LootBoxOpening::WithAd(LootBoxCategory::Premium); }

void LootBoxView::OnClickGuide_Normal() { UILootBoxGuidePopup::Show(LootBoxCategory::Normal); }

void LootBoxView::OnClickGuide_Premium() { UILootBoxGuidePopup::Show(LootBoxCategory::Premium); }

// The popup belongs to another group of screens and is reached through a link, which spares this
// file its header.
void LootBoxView::OnClickSetPreferredHero() {
  ScreenLinks::Run(ScreenLinks::preferredCardsPopup, "the preferred heroes popup");
}

namespace {

constexpr eng::Color CostColor = Palette::Points;

using Click = void (LootBoxView::*)();

// Wraps a member function as a button callback. It holds a handle instead of a reference, so a
// click that arrives after the view is gone does nothing.
std::function<void()> On(const eng::Handle<LootBoxView>& self, Click click) {
  return [self, click] {
    if (LootBoxView* view = self.Get()) (view->*click)();
  };
}

// Shared by the buttons of both columns; the box size, the text widths and the badge position are
// derived from it.
constexpr eng::Vector2 ButtonSize{460.0f, 130.0f};

// A button with its caption above and a second line below.
eng::Button& TwoLineButton(eng::Transform& parent, const std::string& name, eng::Vector2 position,
                           const std::string& caption, eng::Color color, std::function<void()> onClick,
                           BadgeType badge = BadgeType::None) {
  // The button's own caption stays empty because the title is a separate label, which leaves room
  // for the second line. With a height of 130 the button reaches from -65 to 65: the title takes
  // -6 to 54 and the second line -55 to -5.
  eng::Button& button = UIPopupLook::TextButton(parent, name, position, ButtonSize, "", color, std::move(onClick));
  eng::Text& title = UIPopupLook::Label(button.GetTransform(), "Caption", {0.0f, 24.0f}, {ButtonSize.x - 20.0f, 60.0f}, 40.0f);
  // The label lies over the button, so it must not take the clicks meant for it.
  title.SetRaycastTarget(false);
  title.SetText(caption);
  // The badge sits near the upper right corner: 460 / 2 - 20 = 210 across and 45 up from the
  // centre.
  if (badge != BadgeType::None) UIBadge::Place(button.GetTransform(), badge, {ButtonSize.x * 0.5f - 20.0f, 45.0f});
  return button;
}

// The second line of a button: a count.
eng::Text& SecondLine(eng::Button& button) {
  eng::Text& second = UIPopupLook::Label(button.GetTransform(), "Value", {0.0f, -30.0f}, {ButtonSize.x - 20.0f, 50.0f}, 34.0f,
                                         CostColor);
  second.SetRaycastTarget(false);
  return second;
}

// The second line of a button: a price, after its currency's icon.
UIPriceTag& PriceLine(eng::Button& button) {
  return UIPriceTag::Create(button.GetTransform(), "Price", {0.0f, -30.0f}, {ButtonSize.x - 20.0f, 50.0f}, 34.0f, CostColor);
}

// What differs between the two boxes. The click members are pointers to methods of the view, which
// On binds to a particular view, so one loop can build both columns.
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
  // Deactivated before the component is added and the children are built, so the view is not
  // active while its handles are still empty.
  object.SetActive(false);
  LootBoxView& view = object.AddComponent<LootBoxView>();
  const eng::Handle<LootBoxView> self(view);
  const Localization& texts = Localization::Current();
  eng::RectTransform& content = eng::UIBuilder::CreateRect("Content", rect.GetTransform());
  ScreenZones::OverContent(content);

  // Two boxes with the preferred heroes' button between them, one row centred in the content.
  constexpr eng::Vector2 BoxSize{ButtonSize.x + 2.0f * Palette::Padding + 20.0f, 720.0f};
  constexpr eng::Vector2 MiddleSize{300.0f, 140.0f};
  // The distance from the row's centre to a box's centre. Half the middle button is 150, so a
  // box's inner edge lies at 150 + 2 * Gap, which leaves two gaps between it and the button. The
  // row's width below, 2 * BoxX + BoxSize.x, then ends exactly at the outer edges of both boxes.
  constexpr float BoxX = MiddleSize.x * 0.5f + 2.0f * ScreenZones::Gap + BoxSize.x * 0.5f;
  // A 5:4 screen is narrower than the row: the row shrinks to fit.
  eng::RectTransform& row =
      eng::UIBuilder::CreateRect("Row", content.GetTransform(), {}, {2.0f * BoxX + BoxSize.x, BoxSize.y});
  auto& fit = row.GetGameObject().AddComponent<UIFitInParent>();
  fit.margin = ScreenZones::Gap;
  // The height counts for the fit as well as the width, so a low content area also shrinks the
  // row.
  fit.fitHeight = true;
  const BoxColumn columns[] = {
      {-BoxX, "Normal", "CONTEXT_NORMAL_LOOT_BOX", Palette::NormalBox, &LootBoxView::OnClickOpenNormalLootBox_1,
       &LootBoxView::OnClickOpenNormalLootBox_10, &LootBoxView::OnClickOpenNormalLootBoxWithAd,
       &LootBoxView::OnClickGuide_Normal, BadgeType::CanOpenNormalLootBox1, BadgeType::CanOpenNormalLootBox10},
      {BoxX, "Premium", "CONTEXT_PREMIUM_LOOT_BOX", Palette::PremiumBox, &LootBoxView::OnClickOpenPremiumLootBox_1,
       &LootBoxView::OnClickOpenPremiumLootBox_10, &LootBoxView::OnClickOpenPremiumLootBoxWithAd,
       &LootBoxView::OnClickGuide_Premium, BadgeType::CanOpenPremiumLootBox1, BadgeType::CanOpenPremiumLootBox10},
  };
  // Pointers to the view's public handles, so that the loop can fill them by index: first the box,
  // then 0 for one and 1 for ten. The rows follow the order of columns, normal before premium.
  eng::Handle<eng::Text>* costs[2][2] = {{&view.normalBoxCostText, &view.normal10BoxCostText},
                                         {&view.premiumBoxCostText, &view.premium10BoxCostText}};
  eng::Handle<eng::Text>* ads[2] = {&view.remainedNormalBoxAdViewCount, &view.remainedPremiumBoxAdViewCount};
  int index = 0;
  for (const BoxColumn& column : columns) {
    const std::string name = column.name;
    eng::Image& panel = UIPopupLook::Panel(row.GetTransform(), name + "Box", {column.x, 0.0f}, BoxSize);
    // The panel is only a backdrop and lets touches through.
    panel.SetRaycastTarget(false);
    eng::Transform& box = panel.GetTransform();
    UIPopupLook::Label(box, "Title", {0.0f, 300.0f}, {BoxSize.x - 2.0f * Palette::Padding, 80.0f}, 56.0f, Palette::Title)
        .SetText(texts.Get(column.titleKey));
    // Both openings are built alike, and the returned price tags supply two handles: the amount
    // label that Invalidate writes and the tag itself, whose currency it sets.
    UIPriceTag& one = PriceLine(TwoLineButton(box, "Open1", {0.0f, 160.0f}, texts.Get("CONTEXT_LOOT_BOX_OPEN_1"),
                                              column.color, On(self, column.one), column.oneBadge));
    UIPriceTag& ten = PriceLine(TwoLineButton(box, "Open10", {0.0f, 20.0f}, texts.Get("CONTEXT_LOOT_BOX_OPEN_10"),
                                              column.color, On(self, column.ten), column.tenBadge));
    *costs[index][0] = one.amountText;
    *costs[index][1] = ten.amountText;
    // Kept under the same index as the currencies in Invalidate.
    view._priceTags[index][0] = one;
    view._priceTags[index][1] = ten;
    *ads[index] = SecondLine(TwoLineButton(box, "OpenWithAd", {0.0f, -120.0f}, texts.Get("CONTEXT_LOOT_BOX_OPEN_WITH_AD"),
                                           Palette::WatchAd, On(self, column.ad)));
    UIPopupLook::TextButton(box, "Guide", {0.0f, -265.0f}, {ButtonSize.x, 100.0f}, texts.Get("CONTEXT_LOOT_BOX_GUIDE"),
                            Palette::Cancel, On(self, column.guide));
    // Moves the cost, tag and advertisement tables on together with the column.
    ++index;
  }
  // An empty position is the row's centre, between the boxes. As a child of the row the button
  // shrinks along with them.
  UIPopupLook::TextButton(row.GetTransform(), "SetPreferredHero", {}, MiddleSize, texts.Get("CONTEXT_SET_PREFERRED_HERO"),
                          Palette::Confirm, On(self, &LootBoxView::OnClickSetPreferredHero));
  // The labels still lack prices and counts here; OnShow has Invalidate fill them.
  return view;
}
