#include "app/hud/MainHud.h"

#include <array>
#include <string>

#include "app/hud/HudLinks.h"
#include "app/hud/UIBadge.h"
#include "app/hud/UIFindingGameStateWidget.h"
#include "app/hud/UIMainMenu.h"
#include "app/hud/UIMainMenuItem.h"
#include "app/hud/UINoticeWidget.h"
#include "app/hud/UISideMenu.h"
#include "app/hud/UITopBar.h"
#include "app/ui/UIPopupLook.h"
#include "app/views/ViewManager.h"
#include "app/widgets/UIButtonSound.h"
#include "app/widgets/UIWidgetManager.h"
#include "foundation/localization/Localization.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIBuilder.h"

namespace {

const eng::Color BarColor(0.12f, 0.14f, 0.22f, 0.92f);
const eng::Color GoldColor(0.95f, 0.78f, 0.25f, 1.0f);
const eng::Color CoinColor(0.8f, 0.82f, 0.86f, 1.0f);
const eng::Color CrystalColor(0.45f, 0.75f, 1.0f, 1.0f);
const eng::Color PressedColor(0.95f, 0.6f, 0.15f, 1.0f);

std::string Text(std::string_view key) { return Localization::Current().Get(key); }

// A handler bound to a template's button: runs only while its widget lives.
template <class T>
std::function<void()> Bind(T& owner, void (T::*handler)()) {
  return [self = eng::Handle<T>(owner), handler] {
    if (self) (self.Get()->*handler)();
  };
}

void AddBadge(eng::Transform& button, BadgeType type, eng::Vector2 at) { UIBadge::Place(button, type, at); }

// A currency counter: its icon, the amount, and a "+" to buy more when buying is wired.
eng::Text& Counter(eng::Transform& bar, const std::string& name, float x, eng::Color color,
                   std::function<void()> onBuy) {
  eng::Image& panel = UIPopupLook::Panel(bar, name, {x, 0.0f}, {300.0f, 70.0f});
  eng::UIBuilder::CreateImage("Icon", panel.GetTransform(), {-120.0f, 0.0f}, {48.0f, 48.0f}, color)
      .SetRaycastTarget(false);
  eng::Text& amount = UIPopupLook::Label(panel.GetTransform(), "Amount", {0.0f, 0.0f}, {180.0f, 60.0f}, 34.0f);
  UIPopupLook::TextButton(panel.GetTransform(), "Buy", {120.0f, 0.0f}, {56.0f, 56.0f}, "+", UIPopupLook::ConfirmColor,
                          std::move(onBuy));
  return amount;
}

void BuildTopBar(eng::Transform& hud) {
  eng::Image& bar = eng::UIBuilder::CreateImage("UITopBar", hud, {0.0f, 490.0f}, {1920.0f, 100.0f}, BarColor);
  UITopBar& top = bar.GetGameObject().AddComponent<UITopBar>();
  top.shopTab = HudLinks::ShopTab();
  eng::Transform& t = bar.GetTransform();
  top.nameText = UIPopupLook::Label(t, "Name", {-700.0f, 0.0f}, {420.0f, 70.0f}, 36.0f);
  top.goldText = Counter(t, "Gold", -250.0f, GoldColor, Bind(top, &UITopBar::OnClickBuyGold));
  top.coinText = Counter(t, "Coin", 80.0f, CoinColor, Bind(top, &UITopBar::OnClickBuyCoin));
  top.crystalText = Counter(t, "Crystal", 410.0f, CrystalColor, Bind(top, &UITopBar::OnClickBuyCrystal));
  eng::Button& mail = UIPopupLook::TextButton(t, "MailButton", {680.0f, 0.0f}, {150.0f, 70.0f}, Text("CONTEXT_MAIL"),
                                              UIPopupLook::ConfirmColor, Bind(top, &UITopBar::OnClickMail));
  AddBadge(mail.GetTransform(), BadgeType::ExistsUnreadMail, {70.0f, 30.0f});
  UIPopupLook::TextButton(t, "ChatButton", {860.0f, 0.0f}, {150.0f, 70.0f}, Text("CONTEXT_CHAT"),
                          UIPopupLook::ConfirmColor, Bind(top, &UITopBar::OnClickChat));
}

eng::CanvasGroup& StateGroup(eng::Transform& item, const std::string& name, eng::Color color, float alpha) {
  eng::Image& image = eng::UIBuilder::CreateImage(name, item, {}, {230.0f, 130.0f}, color);
  image.SetRaycastTarget(false);
  eng::CanvasGroup& group = image.GetGameObject().AddComponent<eng::CanvasGroup>();
  group.SetAlpha(alpha);
  return group;
}

void BuildMenuItem(eng::Transform& menu, ViewType type, std::string_view key, float x, BadgeType badge) {
  // The item's own graphic takes the taps; its states and icon only show.
  eng::Image& item = eng::UIBuilder::CreateImage("Item" + std::to_string(static_cast<int>(type)), menu, {x, 0.0f},
                                                 {230.0f, 130.0f}, eng::Color(0.0f, 0.0f, 0.0f, 0.0f));
  eng::Transform& t = item.GetTransform();
  UIMainMenuItem& entry = item.GetGameObject().AddComponent<UIMainMenuItem>();
  entry.type = type;
  // The menu item punches its own icon when its view arrives, so it takes only the sound.
  item.GetGameObject().AddComponent<UIButtonSound>().type = UIButtonSound::Type::Big;
  entry.currentView = &ViewManager::CurrentViewVariable();
  entry.normalState = StateGroup(t, "Normal", UIPopupLook::PanelColor, 1.0f);
  entry.pressedState = StateGroup(t, "Pressed", PressedColor, 0.0f);
  eng::RectTransform& icon = eng::UIBuilder::CreateRect("Icon", t, {}, {200.0f, 110.0f});
  entry.iconObj = icon;
  eng::Text& label = UIPopupLook::Label(icon.GetTransform(), "Label", {}, {200.0f, 60.0f}, 34.0f);
  label.SetRaycastTarget(false);
  label.SetText(Text(key));
  if (badge != BadgeType::None) AddBadge(t, badge, {95.0f, 45.0f});
}

void BuildMainMenu(eng::Transform& hud) {
  eng::Image& bar = eng::UIBuilder::CreateImage("UIMainMenu", hud, {0.0f, -470.0f}, {1920.0f, 140.0f}, BarColor);
  eng::Transform& t = bar.GetTransform();
  // Added before the items, so the items are under it when it collects them.
  UIMainMenu& menu = bar.GetGameObject().AddComponent<UIMainMenu>();
  menu.currentView = &ViewManager::CurrentViewVariable();

  eng::Button& avatar = UIPopupLook::TextButton(t, "AvatarButton", {-820.0f, 0.0f}, {140.0f, 130.0f}, "",
                                                UIPopupLook::PanelColor, Bind(menu, &UIMainMenu::OnClickAvatar));
  eng::RectTransform& art = eng::UIBuilder::CreateRect("CardImage", avatar.GetTransform(), {}, {120.0f, 120.0f});
  menu.cardImage = art.GetGameObject().AddComponent<UISkeletonCardImage>();

  struct Entry {
    ViewType type;
    std::string_view key;
    BadgeType badge;
  };
  const std::array<Entry, 5> entries{{
      {ViewType::Card, "CONTEXT_CARD", BadgeType::None},
      {ViewType::LootBox, "CONTEXT_LOOT_BOX", BadgeType::CanOpenNormalLootBox1},
      {ViewType::Main, "CONTEXT_BATTLE", BadgeType::CompletableMission},
      {ViewType::Shop, "CONTEXT_SHOP", BadgeType::ExistsSpecialShopAd},
      {ViewType::Rank, "CONTEXT_RANK", BadgeType::None},
  }};
  float x = -500.0f;
  for (const Entry& entry : entries) {
    BuildMenuItem(t, entry.type, entry.key, x, entry.badge);
    x += 250.0f;
  }
  UIPopupLook::TextButton(t, "SideMenuButton", {820.0f, 0.0f}, {140.0f, 110.0f}, "=", UIPopupLook::PanelColor,
                          Bind(menu, &UIMainMenu::OnClickOpenSideMenu));
}

void BuildSideMenu(eng::Transform& hud) {
  // The whole screen, so a tap beside the panel closes it.
  eng::Image& area = eng::UIBuilder::CreateImage("UISideMenu", hud, {}, {1920.0f, 1080.0f}, eng::Color(0.0f, 0.0f, 0.0f, 0.4f));
  UISideMenu& side = area.GetGameObject().AddComponent<UISideMenu>();
  side.slide = UIWidget::Slide::FromRight;
  eng::Image& panel = UIPopupLook::Panel(area.GetTransform(), "Panel", {760.0f, 0.0f}, {400.0f, 1080.0f});
  struct Entry {
    const char* name;
    std::string_view key;
    void (UISideMenu::*handler)();
  };
  const Entry entries[] = {
      {"FriendButton", "CONTEXT_FRIEND", &UISideMenu::OnClickFriend},
      {"MailButton", "CONTEXT_MAIL", &UISideMenu::OnClickMail},
      {"SettingButton", "CONTEXT_SETTING", &UISideMenu::OnClickSetting},
      {"BattleRecordButton", "CONTEXT_BATTLE_RECORD", &UISideMenu::OnClickBattleRecord},
  };
  float y = 300.0f;
  for (const Entry& entry : entries) {
    eng::Button& button = UIPopupLook::TextButton(panel.GetTransform(), entry.name, {0.0f, y}, {320.0f, 110.0f},
                                                  Text(entry.key), UIPopupLook::ConfirmColor, Bind(side, entry.handler));
    if (entry.handler == &UISideMenu::OnClickMail) AddBadge(button.GetTransform(), BadgeType::ExistsUnreadMail, {150.0f, 45.0f});
    y -= 160.0f;
  }
}

void BuildFindingGameState(eng::Transform& hud) {
  eng::Image& panel = UIPopupLook::Panel(hud, "UIFindingGameStateWidget", {0.0f, 360.0f}, {620.0f, 110.0f});
  UIFindingGameStateWidget& widget = panel.GetGameObject().AddComponent<UIFindingGameStateWidget>();
  eng::Transform& t = panel.GetTransform();
  widget.descText = UIPopupLook::Label(t, "Desc", {-120.0f, 0.0f}, {300.0f, 80.0f}, 32.0f);
  widget.elapsedTimeText = UIPopupLook::Label(t, "ElapsedTime", {90.0f, 0.0f}, {100.0f, 80.0f}, 36.0f);
  UIPopupLook::TextButton(t, "CancelButton", {230.0f, 0.0f}, {140.0f, 80.0f}, Text("CONTEXT_CANCEL"),
                          UIPopupLook::CancelColor, Bind(widget, &UIFindingGameStateWidget::OnClickCancel));
}

void BuildNotice(eng::Transform& hud) {
  eng::Image& panel = UIPopupLook::Panel(hud, "UINoticeWidget", {0.0f, 405.0f}, {1200.0f, 60.0f});
  panel.SetRaycastTarget(false);
  UINoticeWidget& notice = panel.GetGameObject().AddComponent<UINoticeWidget>();
  notice.text = UIPopupLook::Label(panel.GetTransform(), "Text", {}, {1160.0f, 56.0f}, 30.0f);
}

}  // namespace

void MainHud::Build(eng::Transform& hud) {
  BuildNotice(hud);
  BuildFindingGameState(hud);
  BuildTopBar(hud);
  BuildMainMenu(hud);
  // Last: over the rest while it is open.
  BuildSideMenu(hud);
}

void MainHud::ShowMainWidgets() {
  const UIWidgetManager* widgets = UIWidgetManager::Instance();
  if (!widgets) return;
  if (UIMainMenu* menu = widgets->Find<UIMainMenu>()) menu->Show();
  if (UITopBar* top = widgets->Find<UITopBar>()) top->Show();
}
