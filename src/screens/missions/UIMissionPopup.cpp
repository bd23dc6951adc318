/*
 * Builds the mission popup, with a daily and a normal page and a button for each. A page and its
 * button carry the same tab number, and the UITab on the button row holds both pages as its
 * contexts. OnEnable selects the daily tab through the handle that the template stores in the
 * popup. The pages share one layout helper and differ in list size and in the daily page's reset
 * time.
 */
#include "screens/missions/UIMissionPopup.h"

#include <memory>

#include "app/hud/UIBadge.h"
#include "app/ui/Palette.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "app/widgets/UITabItem.h"
#include "app/widgets/UITapFeedback.h"
#include "foundation/localization/Localization.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIBuilder.h"
#include "screens/mail/ScrollColumn.h"
#include "screens/missions/UIDailyMissionTab.h"
#include "screens/missions/UINormalMissionTab.h"

UIMissionPopup& UIMissionPopup::Show() { return UIPopupManager::Require().Create<UIMissionPopup>(); }

// Runs each time the popup is enabled, so it comes back on the daily page even if the normal one
// was open before.
void UIMissionPopup::OnEnable() {
  if (UITab* row = tab.Get()) row->Select(DailyTab);
}

namespace {

// Makes one button with an on and an off look and hands both to its UITabItem. They take no taps,
// so the hit image receives them in either state. The type must equal the tab number of the page
// the button opens.
void TabButton(eng::Transform& row, int type, eng::Vector2 position, const std::string& label, BadgeType badge) {
  constexpr eng::Vector2 size{360.0f, 90.0f};
  eng::RectTransform& button = eng::UIBuilder::CreateRect("Tab" + std::to_string(type), row, position, size);
  // The whole button takes the tap.
  eng::UIBuilder::CreateImage("Hit", button.GetTransform(), {}, size, Palette::Clear);
  eng::Image& on = UIPopupLook::Panel(button.GetTransform(), "On", {}, size, Palette::TabOn);
  on.SetRaycastTarget(false);
  eng::Image& off = UIPopupLook::Panel(button.GetTransform(), "Off", {}, size, Palette::TabOff);
  off.SetRaycastTarget(false);
  UIPopupLook::Label(button.GetTransform(), "Label", {}, size, 38.0f).SetText(label);
  auto& item = button.GetGameObject().AddComponent<UITabItem>();
  UITapFeedback::Place(button.GetGameObject());
  item.type = type;
  item.onObj = &on.GetGameObject();
  item.offObj = &off.GetGameObject();
  // Offsets from the centre put the badge near the top right corner: for 360 by 90 that is x 160,
  // y 29.
  UIBadge::Place(button.GetTransform(), badge, {size.x * 0.5f - 20.0f, size.y * 0.5f - 16.0f});
}

// Page must be a component with a tab number and a missionList handle, as both are set here. The
// page is returned so that the caller can add what only that page has.
template <class Page>
Page& AddPage(eng::Transform& body, const std::string& name, int type, eng::Vector2 listPosition,
              eng::Vector2 listSize) {
  eng::RectTransform& page = eng::UIBuilder::CreateRect(name, body, {}, {1240.0f, 940.0f});
  auto& context = page.GetGameObject().AddComponent<Page>();
  context.tab = type;
  eng::RectTransform& content = ScrollColumn::Create(page.GetTransform(), "MissionList", listPosition, listSize, 12.0f);
  // The list sits on the parent of the scroll content, and its rows go into the content.
  auto& list = content.GetTransform().Parent()->GetGameObject().AddComponent<UIMissionList>();
  list.content = &content.GetTransform();
  list.itemTemplate = UIMissionListItem::Template();
  // Each page gets its own select event, named after it, such as DailyPageSelected, so choices in
  // one list do not reach the other.
  list.selectEvent = std::make_shared<UIListEvent>(name + "Selected");
  context.missionList = list;
  return context;
}

}  // namespace

void UIMissionPopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    UIPopupLook::FullScreen(root);
    root.AddComponent<eng::CanvasGroup>();
    auto& popup = root.AddComponent<UIMissionPopup>();
    popup.closeWhenClickBackground = true;
    popup.useDefaultBackground = true;
    const Localization& texts = Localization::Current();

    eng::Image& panel = UIPopupLook::Panel(root.GetTransform(), "Panel", {}, {1240.0f, 940.0f});
    eng::Transform& body = panel.GetTransform();
    UIPopupLook::Label(body, "Title", {0.0f, 410.0f}, {1100.0f, 80.0f}, 56.0f, UIPopupLook::TitleColor)
        .SetText(texts.Get("CONTEXT_MISSION"));

    // Both lists end at y -410, but this one starts at 230 and the normal one at 290. The 60 units
    // given up make room for the reset time above it.
    auto& daily = AddPage<UIDailyMissionTab>(body, "DailyPage", DailyTab, {0.0f, -90.0f}, {1160.0f, 640.0f});
    eng::Text& refresh =
        UIPopupLook::Label(daily.GetTransform(), "RefreshTime", {0.0f, 250.0f}, {1100.0f, 50.0f}, 32.0f, Palette::Points);
    daily.remainedDailyRecordRefreshTime = refresh;
    auto& normal = AddPage<UINormalMissionTab>(body, "NormalPage", NormalTab, {0.0f, -60.0f}, {1160.0f, 700.0f});

    eng::RectTransform& row = eng::UIBuilder::CreateRect("Tabs", body, {0.0f, 320.0f}, {760.0f, 90.0f});
    // Buttons 360 wide at -190 and 190 leave a gap of 20 between them.
    TabButton(row.GetTransform(), DailyTab, {-190.0f, 0.0f}, texts.Get("CONTEXT_MISSION_DAILY"),
              BadgeType::CompletableDailyMission);
    TabButton(row.GetTransform(), NormalTab, {190.0f, 0.0f}, texts.Get("CONTEXT_MISSION_NORMAL"),
              BadgeType::CompletableNormalMission);
    auto& tabs = row.GetGameObject().AddComponent<UITab>();
    // The tab variable starts at the daily tab, the same one OnEnable selects.
    tabs.tab = std::make_shared<TabVariable>(DailyTab);
    // A page left out of this list would not be known to the tab row, so a new page has to be
    // added here as well as given a button.
    tabs.contexts = {eng::Handle<UITabContext>(daily), eng::Handle<UITabContext>(normal)};
    popup.tab = tabs;
  });
}
