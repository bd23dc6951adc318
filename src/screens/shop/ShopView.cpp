/*
 * Builds the shop view in code and runs its tab row. Create lays out the row, adds a page with a
 * product grid for each tab, and hands the pages to the row, which does the switching from then
 * on. The view itself only selects the first tab, refreshes the row when shown and checks that the
 * player is still signed in. Tab buttons, pages and the row's list of pages all go by the numbers
 * of ShopViewTab, so these have to stay in step.
 */
#include "screens/shop/ShopView.h"

#include <exception>
#include <string>

#include "app/hud/HudLinks.h"
#include "app/ui/Palette.h"
#include "app/ui/UIMessagePopup.h"
#include "app/ui/UIPopupLook.h"
#include "app/views/ViewManager.h"
#include "app/ui/ScreenZones.h"
#include "app/widgets/UIFitInParent.h"
#include "app/widgets/UITabItem.h"
#include "app/widgets/UITapFeedback.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "net/sdk/Auth.h"
#include "platform/core/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIBuilder.h"
#include "screens/lootbox/ScrollGrid.h"
#include "screens/shop/ShopLook.h"
#include "screens/shop/ShopViewTab.h"
#include "screens/shop/UIShopCataloguePages.h"
#include "screens/shop/UIShopViewContextSpecial.h"

// Runs the first selection in code, so the event page is the starting choice before the player has
// tapped a tab.
void ShopView::OnInitialize() {
  if (UITab* row = tab.Get()) row->Select(static_cast<int>(ShopViewTab::Event));
}

void ShopView::OnShow() {
  if (UITab* row = tab.Get()) row->Refresh();
  CheckSignIn();
}

// Does nothing while a user is signed in. Otherwise it shows a notice and leaves for the bootstrap
// scene once that is answered, whatever the answer.
void ShopView::CheckSignIn() {
  if (SDK::Auth::CurrentUser()) return;
  // Captures nothing, so the popup can hold a copy and call it after this function has returned.
  const auto leave = [] {
    GameClient::Instance().Disconnect();
    ViewManager::ChangeScene("bootstrap");
  };
  try {
    UIMessagePopup::Confirm(Localization::Current().GetFormat("ERROR_SIGNEDOUT", ""),
                            [leave](UIMessagePopup::Result) { leave(); });
  } catch (const std::exception& e) {
    // Signed out with no way to tell: still leave, or purchases would go on without an account.
    eng::Log::Platform(eng::LogLevel::Error, std::string("the sign-out notice failed: ") + e.what());
    leave();
  }
}

namespace {

constexpr eng::Vector2 PageSize{1600.0f, 760.0f};
constexpr eng::Vector2 GridPosition{0.0f, -50.0f};
constexpr eng::Vector2 GridSize{1500.0f, 600.0f};
// Four tiles of 340 take 1360 of the grid's 1500 width, which leaves 140 for the gaps. A fifth
// column would not fit.
constexpr int GridColumns = 4;

// Narrower screens than 16:9 shrink the page rather than cut its sides.
void FitWidth(eng::RectTransform& rect) { rect.GetGameObject().AddComponent<UIFitInParent>().margin = ScreenZones::Gap; }

// The number of the tab goes into both the object's name and the item's type, which ties the
// button to its page.
void TabButton(eng::Transform& row, ShopViewTab type, float x, const std::string& label) {
  constexpr eng::Vector2 size{330.0f, 90.0f};
  eng::RectTransform& button =
      eng::UIBuilder::CreateRect("Tab" + std::to_string(static_cast<int>(type)), row, {x, 0.0f}, size);
  // The whole button takes the tap.
  eng::UIBuilder::CreateImage("Hit", button.GetTransform(), {}, size, Palette::Clear);
  // The on and off faces have the same size and place, and the tab item receives both to show the
  // one that fits. Both let taps through, or they would cover the hit area beneath them.
  eng::Image& on = UIPopupLook::Panel(button.GetTransform(), "On", {}, size, Palette::Action);
  on.SetRaycastTarget(false);
  eng::Image& off = UIPopupLook::Panel(button.GetTransform(), "Off", {}, size, Palette::TabOff);
  off.SetRaycastTarget(false);
  UIPopupLook::Label(button.GetTransform(), "Label", {}, size, 38.0f).SetText(label);
  auto& item = button.GetGameObject().AddComponent<UITabItem>();
  UITapFeedback::Place(button.GetGameObject());
  item.type = static_cast<int>(type);
  item.onObj = &on.GetGameObject();
  item.offObj = &off.GetGameObject();
}

// A page with its product grid; the grid's list of items made from the template.
template <class Page, class List>
Page& AddPage(eng::Transform& parent, const std::string& name, ShopViewTab type,
              std::shared_ptr<const eng::Template> itemTemplate, List*& list) {
  // Page has to be named by the caller, while List is deduced from the pointer passed as list.
  // That pointer is also how the new list gets back to the caller, since the return value is the
  // page.
  eng::RectTransform& page = eng::UIBuilder::CreateRect(name, parent, {0.0f, -40.0f}, PageSize);
  FitWidth(page);
  auto& context = page.GetGameObject().AddComponent<Page>();
  context.tab = static_cast<int>(type);
  eng::RectTransform& content =
      ScrollGrid::Create(page.GetTransform(), "ProductList", GridPosition, GridSize, ShopLook::TileSize, GridColumns);
  // The list component goes on the parent of the scrolled content. The empty notice is added there
  // too, so it stays beside the items and is not laid out or cleared as one of them.
  eng::GameObject& listObject = content.GetTransform().Parent()->GetGameObject();
  list = &listObject.AddComponent<List>();
  list->content = &content.GetTransform();
  list->itemTemplate = std::move(itemTemplate);
  // Products are bought through their own controls, so the list keeps no selected item.
  list->selection = UIList::Selection::None;
  eng::Text& empty = UIPopupLook::Label(listObject.GetTransform(), "Empty", {}, {1000.0f, 80.0f}, 40.0f);
  empty.SetText(Localization::Current().Get("CONTEXT_SHOP_EMPTY"));
  // Starts hidden: the list gets the object as its empty state.
  empty.GetGameObject().SetActive(false);
  list->emptyStateObj = &empty.GetGameObject();
  return context;
}

// Makes a button with a fixed caption and a second line under it, and returns that second line for
// the page to fill. The button's built-in label stays empty, because these two labels take its
// place.
eng::Text& HeaderButton(eng::Transform& page, const std::string& name, float x, const std::string& caption,
                        eng::Color color, std::function<void()> onClick) {
  eng::Button& button = UIPopupLook::TextButton(page, name, {x, 320.0f}, {380.0f, 110.0f}, "", color, std::move(onClick));
  eng::Text& title = UIPopupLook::Label(button.GetTransform(), "Caption", {0.0f, 20.0f}, {360.0f, 56.0f}, 34.0f);
  title.SetRaycastTarget(false);
  title.SetText(caption);
  eng::Text& value = UIPopupLook::Label(button.GetTransform(), "Value", {0.0f, -26.0f}, {360.0f, 44.0f}, 30.0f,
                                        Palette::Gold);
  value.SetRaycastTarget(false);
  return value;
}

void BuildSpecialHeader(UIShopViewContextSpecial& page) {
  eng::Transform& t = page.GetTransform();
  // Both header buttons call the page through this handle, so a tap after the page is gone is
  // ignored.
  const eng::Handle<UIShopViewContextSpecial> self(page);
  const Localization& texts = Localization::Current();
  eng::Text& reset = UIPopupLook::Label(t, "NextResetTime", {-460.0f, 340.0f}, {640.0f, 56.0f}, 34.0f);
  reset.SetAlignment(eng::TextAnchor::MiddleLeft);
  page.specialShopNextResetTimeText = reset;
  eng::Text& count = UIPopupLook::Label(t, "RefreshCount", {-460.0f, 290.0f}, {640.0f, 50.0f}, 30.0f,
                                        UIPopupLook::TextColor);
  count.SetAlignment(eng::TextAnchor::MiddleLeft);
  page.specialShopRefreshCountText = count;
  // HeaderButton returns the value line, so the refresh cost and the remaining ad views become
  // fields the page can update later.
  page.specialShopRefreshCostText =
      HeaderButton(t, "RefreshButton", 210.0f, texts.Get("CONTEXT_SPECIAL_SHOP_REFRESH_BUTTON"), UIPopupLook::ConfirmColor,
                   [self] {
                     if (self) self->OnClickRefreshSpecialShop();
                   });
  page.remainedSpecialShopAdViewCountText =
      HeaderButton(t, "WatchAdButton", 610.0f, texts.Get("CONTEXT_SPECIAL_SHOP_WATCH_AD"),
                   Palette::WatchAd, [self] {
                     if (self) self->OnClickWatchAd();
                   });
}

}  // namespace

// Works from the outside in: view object, tab buttons, row, pages, and last the links between
// them. The order matters for the row, which needs its variable and its pages before it is
// switched on.
ShopView& ShopView::Create(eng::Transform& parent) {
  eng::RectTransform& rect = eng::UIBuilder::CreateRect("ShopView", parent);
  rect.Stretch();
  eng::GameObject& object = rect.GetGameObject();
  // Set before the component is added, so the view does not become active while its children are
  // still missing.
  object.SetActive(false);
  ShopView& view = object.AddComponent<ShopView>();
  const Localization& texts = Localization::Current();

  eng::RectTransform& rowRect = eng::UIBuilder::CreateRect("Tabs", rect.GetTransform(), {0.0f, 380.0f}, {1400.0f, 90.0f});
  // The buttons are 330 wide with centres 350 apart, which leaves gaps of 20. All four span 3 *
  // 350 + 330 = 1380, just inside the row's 1400.
  TabButton(rowRect.GetTransform(), ShopViewTab::Event, -525.0f, texts.Get("CONTEXT_SHOP_TAB_EVENT"));
  TabButton(rowRect.GetTransform(), ShopViewTab::Crystal, -175.0f, texts.Get("CONTEXT_SHOP_TAB_CRYSTAL"));
  TabButton(rowRect.GetTransform(), ShopViewTab::Gold, 175.0f, texts.Get("CONTEXT_SHOP_TAB_GOLD"));
  TabButton(rowRect.GetTransform(), ShopViewTab::Special, 525.0f, texts.Get("CONTEXT_SHOP_TAB_SPECIAL"));

  FitWidth(rowRect);
  // The row stays inactive until its variable and pages are in: it binds them when it wakes.
  eng::GameObject& rowObject = rowRect.GetGameObject();
  rowObject.SetActive(false);
  UITab& row = rowObject.AddComponent<UITab>();
  row.tab = HudLinks::ShopTab();

  UIEventShopProductList* events = nullptr;
  auto& eventPage = AddPage<UIShopViewContextEvent>(rect.GetTransform(), "EventPage", ShopViewTab::Event,
                                                    UIEventShopProductListItem::Template(), events);
  // AddPage knows just the shared part of a page, so each page's typed list field is set here.
  eventPage.productList = events;
  UICrystalShopProductList* crystals = nullptr;
  auto& crystalPage = AddPage<UIShopViewContextCrystal>(rect.GetTransform(), "CrystalPage", ShopViewTab::Crystal,
                                                        UICrystalShopProductListItem::Template(), crystals);
  crystalPage.productList = crystals;
  UIGoldShopProductList* golds = nullptr;
  auto& goldPage = AddPage<UIShopViewContextGold>(rect.GetTransform(), "GoldPage", ShopViewTab::Gold,
                                                  UIGoldShopProductListItem::Template(), golds);
  goldPage.productList = golds;
  UISpecialShopProductList* specials = nullptr;
  auto& specialPage = AddPage<UIShopViewContextSpecial>(rect.GetTransform(), "SpecialPage", ShopViewTab::Special,
                                                        UISpecialShopProductListItem::Template(), specials);
  specialPage.productList = specials;
  BuildSpecialHeader(specialPage);

  // Listed in ShopViewTab order, event 0 to special 3, matching the tab number AddPage gave each
  // page. A new tab needs its place in the enum, the buttons and this list.
  row.contexts = {eng::Handle<UITabContext>(eventPage), eng::Handle<UITabContext>(crystalPage),
                  eng::Handle<UITabContext>(goldPage), eng::Handle<UITabContext>(specialPage)};
  // Only the row's own flag goes on here. The view above it is still inactive.
  rowObject.SetActive(true);
  view.tab = row;
  return view;
}
