/*
 * Builds the friend popup's template and ties the popup to its tab row. The builder makes four
 * pages filling the same body, gives each its tab number, then makes a button with the same number
 * for each and hands the pages to one tab component. When the popup is enabled it selects the
 * friend list through that component. The pages talk to the server themselves; the popup listens
 * just for a custom battle being created, which closes it.
 */
#include "screens/social/UIFriendPopup.h"

#include <memory>
#include <string>

#include "app/ui/Palette.h"
#include "app/ui/ScreenZones.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "app/widgets/UITabItem.h"
#include "app/widgets/UITapFeedback.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/ui/UIBuilder.h"
#include "screens/mail/ScrollColumn.h"
#include "screens/modes/ModePopupFrame.h"
#include "screens/profile/PlayerLook.h"
#include "screens/social/UIFriendPopupContextFriends.h"
#include "screens/social/UIFriendPopupContextInvitations.h"
#include "screens/social/UIFriendPopupContextRewards.h"
#include "screens/social/UIFriendPopupContextSendInvitiation.h"

UIFriendPopup& UIFriendPopup::Show() { return UIPopupManager::Require().Create<UIFriendPopup>(); }

// Goes back to the friend list each time the popup is enabled, whichever tab was chosen before.
void UIFriendPopup::OnEnable() {
  if (UITab* row = tab.Get()) row->Select(FriendsTab);
  // OnEnable can run more than once, so a subscription still held is kept rather than doubled. It
  // is not dropped on disabling, only in OnDestroy.
  if (!_customBattleCreated.Active()) {
    _customBattleCreated = EventBus::Instance().customBattleCreated.Subscribe([this] { Close(); });
  }
}

// The subscribed callback captures this popup, so it must not outlive it.
void UIFriendPopup::OnDestroy() { _customBattleCreated.Reset(); }

namespace {

constexpr eng::Vector2 PanelSize{1240.0f, 980.0f};
// The tabs under the title, the pages' list under the tabs down to the panel's foot.
constexpr float TabsTop = 120.0f;
constexpr float TabHeight = 90.0f;
// 120 + 90 + 20 = 230 below the top of the body, which leaves 20 between the tabs and the list.
constexpr float ListTop = TabsTop + TabHeight + 20.0f;
// The height is what the panel has left: 980 - 230 - 40 = 710, with 40 kept free at the foot.
constexpr eng::Vector2 ListSize{1160.0f, PanelSize.y - ListTop - 40.0f};
constexpr eng::Color TabOnColor = Palette::TabOn;
constexpr eng::Color TabOffColor = Palette::TabOff;

// One of the row's four tabs, a quarter of its width each.
void TabButton(eng::Transform& row, int type, int index, const std::string& label) {
  constexpr eng::Vector2 size{270.0f, TabHeight};
  eng::RectTransform& button = eng::UIBuilder::CreateRect("Tab" + std::to_string(type), row);
  // The anchors are fractions of the row's width: index 2 spans 0.5 to 0.75. A fifth tab would
  // need another fraction here.
  const float from = static_cast<float>(index) * 0.25f;
  // Each button is one gap narrower than its quarter, half a gap on either side, so neighbours
  // stand a full gap apart.
  button.Set({from, 0.0f}, {from + 0.25f, 1.0f}, {0.5f, 0.5f}, {}, {-ScreenZones::Gap, 0.0f});
  // The whole button takes the tap.
  eng::UIBuilder::CreateImage("Hit", button.GetTransform(), {}, size, Palette::Clear).Rect().Stretch();
  // Both looks are built at full size on the same spot, and the tab item below gets them as its on
  // and off objects.
  eng::Image& on = UIPopupLook::Panel(button.GetTransform(), "On", {}, size, TabOnColor);
  on.Rect().Stretch();
  // The looks let the tap through to the clear image made above, so it lands the same whichever of
  // them is showing.
  on.SetRaycastTarget(false);
  eng::Image& off = UIPopupLook::Panel(button.GetTransform(), "Off", {}, size, TabOffColor);
  off.Rect().Stretch();
  off.SetRaycastTarget(false);
  eng::Text& text = UIPopupLook::Label(button.GetTransform(), "Label", {}, size, Palette::BodyFont);
  text.Rect().Stretch();
  text.SetText(label);
  auto& item = button.GetGameObject().AddComponent<UITabItem>();
  UITapFeedback::Place(button.GetGameObject());
  // Must equal the tab number of the page this button opens, since that number is what links the
  // two.
  item.type = type;
  item.onObj = &on.GetGameObject();
  item.offObj = &off.GetGameObject();
}

// Makes a page that fills the body and puts its context component on it. The pages lie over one
// another, so one at a time is meant to be seen.
template <class Page>
Page& AddPage(eng::Transform& body, const std::string& name, int type) {
  eng::RectTransform& page = eng::UIBuilder::CreateRect(name, body);
  page.Stretch();
  auto& context = page.GetGameObject().AddComponent<Page>();
  context.tab = type;
  return context;
}

// Makes a scrolling list in the place the list pages share, with a text for when it is empty. The
// caller stores the returned list in its page's handle, through which the page fills it.
template <class List>
List& AddList(eng::Transform& page, const std::string& name, const std::shared_ptr<const eng::Template>& item,
              const std::string& emptyKey) {
  eng::RectTransform& content = ScrollColumn::Create(page, name, {}, ListSize, 12.0f);
  // Create returns the content that holds the rows. Its parent is the fixed window around it, and
  // that is what gets pinned and carries the list component.
  eng::GameObject& holder = content.GetTransform().Parent()->GetGameObject();
  // Pinned below the tabs, 230 down from the top; the offset is negative because y grows upwards.
  ScreenZones::Pin(*holder.GetComponent<eng::RectTransform>(), ScreenZones::Top, {0.0f, -ListTop}, ListSize);
  auto& list = holder.AddComponent<List>();
  list.content = &content.GetTransform();
  list.itemTemplate = item;
  // A row is not something to select; it acts through its own buttons.
  list.selection = UIList::Selection::None;
  eng::Text& empty = UIPopupLook::Label(holder.GetTransform(), "Empty", {}, {1000.0f, 80.0f}, Palette::BodyFont, Palette::Caption);
  empty.SetText(Localization::Current().Get(emptyKey));
  // Starts hidden and is handed to the list as its empty state, so a page that is still waiting
  // for its records does not begin by saying there are none.
  empty.GetGameObject().SetActive(false);
  list.emptyStateObj = &empty.GetGameObject();
  return list;
}

}  // namespace

// Registers a builder under the popup's template path. Nothing is built here, so this has to run
// before Show can create the popup from that path.
void UIFriendPopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    auto [popup, body] = ModePopupFrame<UIFriendPopup>::Build(root, PanelSize, "CONTEXT_FRIEND");
    // Read inside the builder, so the texts are those of the localization current when it runs,
    // not when the template was registered.
    const Localization& texts = Localization::Current();

    auto& friends = AddPage<UIFriendPopupContextFriends>(body, "FriendsPage", FriendsTab);
    friends.friends = AddList<UIFriendList>(friends.GetTransform(), "FriendList", UIFriendListItem::Template(),
                                            "CONTEXT_FRIEND_EMPTY");
    auto& invitations = AddPage<UIFriendPopupContextInvitations>(body, "InvitationsPage", InvitationsTab);
    invitations.invitationList =
        AddList<UIFriendInvitationList>(invitations.GetTransform(), "InvitationList",
                                        UIFriendInvitationListItem::Template(), "CONTEXT_FRIEND_INVITATION_EMPTY");
    auto& send = AddPage<UIFriendPopupContextSendInvitiation>(body, "SendInvitationPage", SendInvitationTab);
    send.targetNameInput =
        PlayerLook::TextInput(send.GetTransform(), "TargetName", {0.0f, -20.0f}, {760.0f, 100.0f},
                              texts.Get("CONTEXT_FRIEND_INVITATION_PLACEHOLDER"), 40.0f);
    // The button keeps a handle and tests it on each tap, so a tap after the page has gone does
    // nothing.
    const eng::Handle<UIFriendPopupContextSendInvitiation> sender(send);
    UIPopupLook::TextButton(send.GetTransform(), "Send", {0.0f, -180.0f}, {420.0f, 110.0f}, texts.Get("CONTEXT_SEND"),
                            UIPopupLook::ConfirmColor, [sender] {
                              if (sender) sender->OnClickSend();
                            });
    auto& rewards = AddPage<UIFriendPopupContextRewards>(body, "RewardsPage", RewardsTab);
    // Nothing to claim yet: the page says so rather than show a blank.
    eng::Text& none = UIPopupLook::Label(rewards.GetTransform(), "Empty", {}, {}, Palette::BodyFont, Palette::Caption);
    // 230 + 40 = 270 down from the top, a little below where the lists of the other pages begin.
    ScreenZones::Pin(none.Rect(), ScreenZones::Top, {0.0f, -ListTop - 40.0f}, {1000.0f, 80.0f});
    none.SetText(texts.Get("CONTEXT_FRIEND_REWARD_EMPTY"));

    eng::RectTransform& row = eng::UIBuilder::CreateRect("Tabs", body);
    // One gap wider than the list. Each button gives up half a gap on either side, so the outer
    // edges of the first and last line up with the list's 1160.
    ScreenZones::Pin(row, ScreenZones::Top, {0.0f, -TabsTop}, {ListSize.x + ScreenZones::Gap, TabHeight});
    // The tab number names the page and the index is the place in the row. They happen to agree
    // here, but moving a button means changing the index alone.
    TabButton(row.GetTransform(), FriendsTab, 0, texts.Get("CONTEXT_FRIEND_TAB_LIST"));
    TabButton(row.GetTransform(), InvitationsTab, 1, texts.Get("CONTEXT_FRIEND_TAB_INVITATIONS"));
    TabButton(row.GetTransform(), SendInvitationTab, 2, texts.Get("CONTEXT_FRIEND_TAB_SEND"));
    TabButton(row.GetTransform(), RewardsTab, 3, texts.Get("CONTEXT_FRIEND_TAB_REWARDS"));
    auto& tabs = row.GetGameObject().AddComponent<UITab>();
    // The variable starts on the friends tab, the same one OnEnable selects.
    tabs.tab = std::make_shared<TabVariable>(FriendsTab);
    // Listed in the order of the tab numbers, 0 to 3. A new page needs its number, its button and
    // its entry here.
    tabs.contexts = {eng::Handle<UITabContext>(friends), eng::Handle<UITabContext>(invitations),
                     eng::Handle<UITabContext>(send), eng::Handle<UITabContext>(rewards)};
    // OnEnable reaches the tab row through this handle and skips the selection while it is empty.
    popup.tab = tabs;
  });
}
