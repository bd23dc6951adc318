/*
 * Assembles the HUD from code: two corner strips, the top bar, the main menu and the side menu,
 * all under one parent. Each builder creates the graphics, adds the widget component to its root,
 * and fills the widget's fields with the labels, icons and shared variables it works on. Taps
 * travel from a button through a bound handler to a method of that widget, so layout and wiring
 * are decided here and behaviour in the widgets. Building comes first, since showing the main
 * widgets only looks up ones the widget manager can already find.
 */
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
#include "app/ui/Palette.h"
#include "app/ui/ScreenZones.h"
#include "app/ui/UIPopupLook.h"
#include "app/views/ViewManager.h"
#include "app/widgets/UIButtonSound.h"
#include "app/widgets/UIWidgetManager.h"
#include "foundation/core/GameResource.h"
#include "foundation/localization/Localization.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UIBuilder.h"

namespace {

// The string is looked up once, while the piece is built, so this code leaves a label in the
// language that was current then.
std::string Text(std::string_view key) { return Localization::Current().Get(key); }

// A handler bound to a template's button: runs only while its widget lives.
template <class T>
std::function<void()> Bind(T& owner, void (T::*handler)()) {
  // T is deduced from both arguments, so the handler has to be a non-const member declared in the
  // widget's own class; one inherited from a base has the base's member pointer type and does not
  // compile here.
  return [self = eng::Handle<T>(owner), handler] {
    if (self) (self.Get()->*handler)();
  };
}

// Sizes of the bars' pieces; the bars' heights are the screen zones'.
constexpr float ControlHeight = 70.0f;
constexpr float NameWidth = 260.0f;
constexpr float CounterWidth = 240.0f;
// Also the space between Mail and Chat in the right corner.
constexpr float CounterGap = 10.0f;
constexpr float BarButtonWidth = 130.0f;
// Also decides how much of each end of the bottom bar is kept from the view entries, so wider
// corner buttons narrow their row.
constexpr float MenuSideWidth = 140.0f;
constexpr float MenuItemWidth = 230.0f;
constexpr float MenuItemMinWidth = 160.0f;
constexpr float SidePanelWidth = 400.0f;
constexpr float SideButtonHeight = 110.0f;

void AddBadge(eng::Transform& button, BadgeType type) { UIBadge::PlaceOnCorner(button, type); }

// Dereferenced without a check, so the part must sit on an object that has a RectTransform.
eng::RectTransform& RectOf(eng::Component& part) { return *part.GetComponent<eng::RectTransform>(); }

// A currency counter: its icon on the left, a "+" to buy more on the right, the amount between.
eng::Text& Counter(eng::Transform& bar, const std::string& name, float left, GameResourceCategory currency,
                   std::function<void()> onBuy) {
  constexpr float IconSize = 36.0f;
  constexpr float BuySize = 40.0f;
  constexpr float Inner = 4.0f;
  // Position and size are left empty at creation because the pin that follows sets both; most
  // pieces of the HUD are made this way.
  eng::Image& panel = UIPopupLook::Panel(bar, name, {}, {}, Palette::Row);
  ScreenZones::Pin(RectOf(panel), ScreenZones::Left, {left, 0.0f}, {CounterWidth, ControlHeight - 6.0f});
  eng::Transform& t = panel.GetTransform();
  eng::Image& icon = UIPopupLook::ResourceIcon(t, "Icon", currency, {IconSize, IconSize});
  ScreenZones::Pin(RectOf(icon), ScreenZones::Left, {Inner, 0.0f}, {IconSize, IconSize});
  eng::Button& buy = UIPopupLook::TextButton(t, "Buy", {}, {BuySize, BuySize}, "+", Palette::Confirm, std::move(onBuy));
  ScreenZones::Pin(RectOf(buy), ScreenZones::Right, {-Inner, 0.0f}, {BuySize, BuySize});
  eng::Text& amount = UIPopupLook::Label(t, "Amount", {}, {}, Palette::CaptionFont);
  // The amount gets what the icon and the button leave: 4 + 36 + 4 = 44 off the left and 4 + 40 +
  // 4 = 48 off the right, so 148 of the counter's 240. Long amounts have to fit in that.
  ScreenZones::Inset(amount.Rect(), Inner + IconSize + Inner, Inner + BuySize + Inner, 0.0f, 0.0f);
  return amount;
}

void BuildTopBar(eng::Transform& hud) {
  eng::Image& bar = eng::UIBuilder::CreateImage("UITopBar", hud, {}, {}, Palette::Bar);
  ScreenZones::SpanTop(bar.Rect(), ScreenZones::TopBarHeight);
  UITopBar& top = bar.GetGameObject().AddComponent<UITopBar>();
  top.shopTab = HudLinks::ShopTab();
  eng::Transform& t = bar.GetTransform();

  // The name on the left, the counters after it, Mail and Chat in the right corner.
  eng::Text& name = UIPopupLook::Label(t, "Name", {}, {}, Palette::NameFont);
  ScreenZones::Pin(name.Rect(), ScreenZones::Left, {ScreenZones::Gap, 0.0f}, {NameWidth, ControlHeight});
  name.SetAlignment(eng::TextAnchor::MiddleLeft);
  top.nameText = name;
  // Running left edge of the next counter. With G for the gap, Gold starts at 2G + 260, Coin 250
  // further and Crystal 500 further, so the row ends at 2G + 1000; a longer name field pushes all
  // three to the right.
  float x = ScreenZones::Gap + NameWidth + ScreenZones::Gap;
  top.goldText = Counter(t, "Gold", x, GameResourceCategory::Gold, Bind(top, &UITopBar::OnClickBuyGold));
  x += CounterWidth + CounterGap;
  top.coinText = Counter(t, "Coin", x, GameResourceCategory::Coin, Bind(top, &UITopBar::OnClickBuyCoin));
  x += CounterWidth + CounterGap;
  top.crystalText = Counter(t, "Crystal", x, GameResourceCategory::Crystal, Bind(top, &UITopBar::OnClickBuyCrystal));

  eng::Button& chat = UIPopupLook::TextButton(t, "ChatButton", {}, {}, Text("CONTEXT_CHAT"), Palette::Confirm,
                                              Bind(top, &UITopBar::OnClickChat));
  ScreenZones::Pin(RectOf(chat), ScreenZones::Right, {-ScreenZones::Gap, 0.0f}, {BarButtonWidth, ControlHeight});
  eng::Button& mail = UIPopupLook::TextButton(t, "MailButton", {}, {}, Text("CONTEXT_MAIL"), Palette::Confirm,
                                              Bind(top, &UITopBar::OnClickMail));
  // Offsets from the right edge are negative. Chat takes the first 130 after the gap, so Mail
  // starts another 10 beyond it, 140 further in than Chat.
  ScreenZones::Pin(RectOf(mail), ScreenZones::Right, {-(ScreenZones::Gap + BarButtonWidth + CounterGap), 0.0f},
                   {BarButtonWidth, ControlHeight});
  AddBadge(mail.GetTransform(), BadgeType::ExistsUnreadMail);
  for (eng::Button* button : {&chat, &mail}) {
    // TextButton returns the button and not its label, so the label is looked up among the
    // children; a button without one is left as it is.
    if (eng::Text* label = button->GetGameObject().GetComponentInChildren<eng::Text>()) label->SetFontSize(Palette::BodyFont);
  }
}

// One look of a menu item, filling it completely. It takes no raycasts, so taps reach the item
// beneath, and its canvas group lets the whole look be faded through one alpha.
eng::CanvasGroup& StateGroup(eng::Transform& item, const std::string& name, eng::Color color, float alpha) {
  eng::Image& image = UIPopupLook::Panel(item, name, {}, {}, color);
  image.Rect().Stretch();
  image.SetRaycastTarget(false);
  eng::CanvasGroup& group = image.GetGameObject().AddComponent<eng::CanvasGroup>();
  group.SetAlpha(alpha);
  return group;
}

void BuildMenuItem(eng::Transform& row, ViewType type, std::string_view key, BadgeType badge) {
  // The item's own graphic takes the taps; its states and icon only show.
  eng::Image& item = eng::UIBuilder::CreateImage("Item" + std::to_string(static_cast<int>(type)), row, {},
                                                 {MenuItemWidth, ScreenZones::BottomBarHeight - 10.0f}, Palette::Clear);
  eng::LayoutElement& cell = item.GetGameObject().AddComponent<eng::LayoutElement>();
  // The layout group reads these two widths: an entry is 230 wide where there is room and may
  // shrink towards 160 where there is not.
  cell.SetMinSize(eng::RectTransform::Axis::Horizontal, MenuItemMinWidth);
  cell.SetPreferredSize(eng::RectTransform::Axis::Horizontal, MenuItemWidth);
  eng::Transform& t = item.GetTransform();
  UIMainMenuItem& entry = item.GetGameObject().AddComponent<UIMainMenuItem>();
  entry.type = type;
  // The menu item punches its own icon when its view arrives, so it takes only the sound.
  item.GetGameObject().AddComponent<UIButtonSound>().type = UIButtonSound::Type::Big;
  // The address is stored, not the view of this moment, so the entry can follow later changes; the
  // variable has to outlive the item.
  entry.currentView = &ViewManager::CurrentViewVariable();
  // Both looks exist from the start and lie on top of each other; the pressed one begins at alpha
  // 0, so the item first appears in its normal state.
  entry.normalState = StateGroup(t, "Normal", Palette::Panel, 1.0f);
  entry.pressedState = StateGroup(t, "Pressed", Palette::Action, 0.0f);
  // Created after the two looks so that it draws over them. The label is its child and therefore
  // moves along when the icon is punched.
  eng::RectTransform& icon = eng::UIBuilder::CreateRect("Icon", t);
  ScreenZones::Inset(icon, 6.0f, 6.0f, 6.0f, 6.0f);
  entry.iconObj = icon;
  eng::Text& label = UIPopupLook::Label(icon.GetTransform(), "Label", {}, {}, Palette::BodyFont);
  label.Rect().Stretch();
  label.SetText(Text(key));
  if (badge != BadgeType::None) AddBadge(t, badge);
}

void BuildMainMenu(eng::Transform& hud) {
  eng::Image& bar = eng::UIBuilder::CreateImage("UIMainMenu", hud, {}, {}, Palette::Bar);
  ScreenZones::SpanBottom(bar.Rect(), ScreenZones::BottomBarHeight);
  eng::Transform& t = bar.GetTransform();
  // Added before the items, so the items are under it when it collects them.
  UIMainMenu& menu = bar.GetGameObject().AddComponent<UIMainMenu>();
  menu.currentView = &ViewManager::CurrentViewVariable();
  // The same height the row of entries gets from its insets of 5 at the top and bottom.
  const float itemHeight = ScreenZones::BottomBarHeight - 10.0f;

  eng::Button& avatar = UIPopupLook::TextButton(t, "AvatarButton", {}, {}, "", Palette::Panel,
                                                Bind(menu, &UIMainMenu::OnClickAvatar));
  ScreenZones::Pin(RectOf(avatar), ScreenZones::Left, {ScreenZones::Gap, 0.0f}, {MenuSideWidth, itemHeight});
  eng::RectTransform& art = eng::UIBuilder::CreateRect("CardImage", avatar.GetTransform());
  ScreenZones::Inset(art, 10.0f, 10.0f, 5.0f, 5.0f);
  menu.cardImage = art.GetGameObject().AddComponent<UISkeletonCardImage>();

  eng::Button& side = UIPopupLook::TextButton(t, "SideMenuButton", {}, {}, "=", Palette::Panel,
                                              Bind(menu, &UIMainMenu::OnClickOpenSideMenu));
  ScreenZones::Pin(RectOf(side), ScreenZones::Right, {-ScreenZones::Gap, 0.0f}, {MenuSideWidth, itemHeight - 20.0f});

  // The view entries share the width between the two corner buttons, narrower on a narrow screen.
  eng::RectTransform& row = eng::UIBuilder::CreateRect("Items", t);
  // The corner button spans from one gap to a gap plus 140; the second gap keeps the entries off
  // it. Both ends use the same inset, which centres the row on the bar.
  const float corner = ScreenZones::Gap + MenuSideWidth + ScreenZones::Gap;
  ScreenZones::Inset(row, corner, corner, 5.0f, 5.0f);
  eng::HorizontalLayoutGroup& layout = row.GetGameObject().AddComponent<eng::HorizontalLayoutGroup>();
  layout.SetSpacing(ScreenZones::Gap);
  layout.SetChildAlignment(eng::TextAnchor::MiddleCenter);
  // The group has to control the width for the minimum and preferred widths of the entries to
  // count. Forced expansion stays off in width, so spare room is left at the ends and the entries
  // stay together in the middle.
  layout.SetChildControlWidth(true);
  layout.SetChildControlHeight(true);
  layout.SetChildForceExpandWidth(false);
  layout.SetChildForceExpandHeight(true);

  struct Entry {
    ViewType type;
    std::string_view key;
    BadgeType badge;
  };
  // Left to right as on the bar. The array size must match the rows: with fewer rows the rest
  // would be zero-filled and still be built as items.
  const std::array<Entry, 5> entries{{
      {ViewType::Card, "CONTEXT_CARD", BadgeType::None},
      {ViewType::LootBox, "CONTEXT_LOOT_BOX", BadgeType::CanOpenNormalLootBox1},
      {ViewType::Main, "CONTEXT_BATTLE", BadgeType::CompletableMission},
      {ViewType::Shop, "CONTEXT_SHOP", BadgeType::ExistsSpecialShopAd},
      {ViewType::Rank, "CONTEXT_RANK", BadgeType::None},
  }};
  for (const Entry& entry : entries) BuildMenuItem(row.GetTransform(), entry.type, entry.key, entry.badge);
}

void BuildSideMenu(eng::Transform& hud) {
  // The screen below the top bar, so a tap beside the panel closes it while Mail and Chat stay
  // in sight and at hand.
  eng::Image& area = eng::UIBuilder::CreateImage("UISideMenu", hud, {}, {}, Palette::Shade);
  ScreenZones::Inset(area.Rect(), 0.0f, 0.0f, ScreenZones::TopBarHeight, 0.0f);
  UISideMenu& side = area.GetGameObject().AddComponent<UISideMenu>();
  side.slide = UIWidget::Slide::FromRight;
  // Along the right edge, the area's height.
  eng::Image& panel = UIPopupLook::Panel(area.GetTransform(), "Panel", {}, {});
  // The anchors span the full height of the parent, so the height of 0 adds nothing to it, while
  // the width is a fixed 400 measured from the right edge.
  panel.Rect().Set({1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {}, {SidePanelWidth, 0.0f});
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
  // Offsets run downwards from the panel's top, hence negative. With G for the gap, the buttons
  // start at 2G, 110 + 4G - 2G further for each next one, and the fourth ends at 440 + 8G, which
  // the panel's height has to hold.
  float y = -ScreenZones::Gap * 2.0f;
  for (const Entry& entry : entries) {
    eng::Button& button = UIPopupLook::TextButton(panel.GetTransform(), entry.name, {}, {}, Text(entry.key),
                                                  Palette::Confirm, Bind(side, entry.handler));
    ScreenZones::Pin(RectOf(button), ScreenZones::Top, {0.0f, y}, {SidePanelWidth - 80.0f, SideButtonHeight});
    // The mail row is recognised by its handler, so giving that row another handler also takes
    // away its badge.
    if (entry.handler == &UISideMenu::OnClickMail) AddBadge(button.GetTransform(), BadgeType::ExistsUnreadMail);
    y -= SideButtonHeight + ScreenZones::Gap * 2.0f;
  }
}

// The transient strips (the notice, then matchmaking under it) keep to the content's top-right
// corner, beside the season panel in the top-left one.
constexpr float StripWidth = 540.0f;
// Also sets how far down the matchmaking strip sits. That room is reserved whether or not a notice
// is showing, so the strip does not jump when one comes or goes.
constexpr float NoticeHeight = 72.0f;

void BuildFindingGameState(eng::Transform& hud) {
  constexpr float Height = 110.0f;
  constexpr eng::Vector2 CancelSize{140.0f, 80.0f};
  eng::Image& panel = UIPopupLook::Panel(hud, "UIFindingGameStateWidget", {}, {});
  ScreenZones::Pin(panel.Rect(), ScreenZones::TopRight,
                   {-ScreenZones::Gap, -(ScreenZones::TopBarHeight + ScreenZones::Gap + NoticeHeight + ScreenZones::Gap)},
                   {StripWidth, Height});
  UIFindingGameStateWidget& widget = panel.GetGameObject().AddComponent<UIFindingGameStateWidget>();
  eng::Transform& t = panel.GetTransform();
  // What it waits for over the seconds waited, the cancel button beside them.
  const eng::Vector2 line{StripWidth - 3.0f * Palette::Padding - CancelSize.x, Height * 0.5f - Palette::Padding * 0.5f};
  eng::Text& desc = UIPopupLook::Label(t, "Desc", {}, {}, Palette::CaptionFont);
  ScreenZones::Pin(desc.Rect(), ScreenZones::TopLeft, {Palette::Padding, -Palette::Padding * 0.5f}, line);
  desc.SetAlignment(eng::TextAnchor::MiddleLeft);
  widget.descText = desc;
  eng::Text& elapsed = UIPopupLook::Label(t, "ElapsedTime", {}, {}, Palette::BodyFont, Palette::Title);
  ScreenZones::Pin(elapsed.Rect(), ScreenZones::BottomLeft, {Palette::Padding, Palette::Padding * 0.5f}, line);
  elapsed.SetAlignment(eng::TextAnchor::MiddleLeft);
  widget.elapsedTimeText = elapsed;
  eng::Button& cancel = UIPopupLook::TextButton(t, "CancelButton", {}, CancelSize, Text("CONTEXT_CANCEL"), Palette::Cancel,
                                                Bind(widget, &UIFindingGameStateWidget::OnClickCancel));
  ScreenZones::Pin(RectOf(cancel), ScreenZones::Right, {-Palette::Padding, 0.0f}, CancelSize);
  if (eng::Text* label = cancel.GetGameObject().GetComponentInChildren<eng::Text>()) label->SetFontSize(Palette::CaptionFont);
}

void BuildNotice(eng::Transform& hud) {
  eng::Image& panel = UIPopupLook::Panel(hud, "UINoticeWidget", {}, {});
  ScreenZones::Pin(panel.Rect(), ScreenZones::TopRight, {-ScreenZones::Gap, -(ScreenZones::TopBarHeight + ScreenZones::Gap)},
                   {StripWidth, NoticeHeight});
  // The strip only informs, so its panel lets taps through to whatever lies under it.
  panel.SetRaycastTarget(false);
  UINoticeWidget& notice = panel.GetGameObject().AddComponent<UINoticeWidget>();
  eng::Text& text = UIPopupLook::Label(panel.GetTransform(), "Text", {}, {}, Palette::SmallFont);
  ScreenZones::Inset(text.Rect(), Palette::Padding, Palette::Padding, 2.0f, 2.0f);
  notice.text = text;
}

}  // namespace

// Siblings created later draw over earlier ones, so the order of the calls is the stacking order.
// Nothing here looks for bars already built: a second call on the same parent would add a second
// set.
void MainHud::Build(eng::Transform& hud) {
  BuildNotice(hud);
  BuildFindingGameState(hud);
  BuildTopBar(hud);
  BuildMainMenu(hud);
  // Last: over the rest while it is open.
  BuildSideMenu(hud);
}

// Brings up the two permanent bars only; the side menu and the strips are not touched. Without a
// widget manager it does nothing, and a bar the manager does not find is skipped, so a call made
// too early has no effect and is not repeated later.
void MainHud::ShowMainWidgets() {
  const UIWidgetManager* widgets = UIWidgetManager::Instance();
  if (!widgets) return;
  if (UIMainMenu* menu = widgets->Find<UIMainMenu>()) menu->Show();
  if (UITopBar* top = widgets->Find<UITopBar>()) top->Show();
}
