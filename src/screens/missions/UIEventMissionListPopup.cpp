/*
 * Joins a list of events to a details panel and a mission list. Choosing an event raises the
 * shared select event, whose handler fills both from the row's own copy of the data. A change in
 * the event mission record redraws the list and fills the missions again for the row still chosen.
 * The template at the end creates the three parts and links them through the popup's handles.
 */
#include "screens/missions/UIEventMissionListPopup.h"

#include "app/ui/Palette.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "foundation/presentation/PresentationTables.h"
#include "net/Session.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIBuilder.h"
#include "screens/mail/ScrollColumn.h"

UIEventMissionListPopup* UIEventMissionListPopup::Show() {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  // This tests the unfiltered balance data. If events exist but all have ended, the popup still
  // opens, with an empty event list.
  if (balance == nullptr || balance->EventMissions().empty()) return nullptr;
  UIEventMissionListPopup& popup = UIPopupManager::Require().Create<UIEventMissionListPopup>();
  popup.Initialize();
  return &popup;
}

// Subscribes first and selects last, because the first selection must reach OnEventSelected to
// fill the details and missions. Clearing the old subscriptions keeps a second call from handling
// each event twice.
void UIEventMissionListPopup::Initialize() {
  _listeners.Clear();
  _listeners.Add(EventBus::Instance().eventMissionRecordUpdated.Subscribe<&UIEventMissionListPopup::OnRecordUpdated>(this));
  if (eventMissionSelectEvent) {
    _listeners.Add(eventMissionSelectEvent->Subscribe<&UIEventMissionListPopup::OnEventSelected>(this));
  }
  UIEventMissionList* list = eventMissionList.Get();
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  if (list == nullptr || balance == nullptr) return;
  list->Bind(balance->EventMissions());
  const auto items = list->Items();
  // With no rows there is nothing to select, and the details and missions are not bound.
  if (!items.empty()) list->Select(*items.front());
}

void UIEventMissionListPopup::OnEventSelected(UIListItem& item) {
  // The event carries the base item type, so an item of another type is ignored.
  const auto* chosen = dynamic_cast<const UIEventMissionListItem*>(&item);
  if (chosen == nullptr) return;
  if (UIEventMissionInfo* info = eventMissionInfo.Get()) info->Bind(chosen->Source());
  BindMissions(chosen->Source());
}

// The event id is not used: whichever event was updated, the list is refreshed and the chosen
// event's missions are bound again. The details panel is left alone, since nothing it shows
// depends on mission progress.
void UIEventMissionListPopup::OnRecordUpdated(int /*eventId*/) {
  UIEventMissionList* list = eventMissionList.Get();
  const UIEventMissionListItem* chosen = list ? list->SelectedItem() : nullptr;
  if (chosen == nullptr) return;
  list->Refresh();
  BindMissions(chosen->Source());
}

void UIEventMissionListPopup::BindMissions(const EventMissionData& event) {
  UIMissionList* missions = missionList.Get();
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const Session* session = Session::Instance();
  if (missions == nullptr || balance == nullptr || session == nullptr) return;
  // The list also offers events still to start. For these, and for one that ended while the popup
  // was open, an empty bind removes the missions of the event chosen before.
  if (balance->IsActiveEventMission(event.id, session->GetCurrentServerTick())) {
    // Passing true keeps all targets of a type in view, not just the smallest unclaimed one.
    missions->Bind(event.missions.Items(), true);
  } else {
    missions->Bind({}, true);
  }
}

namespace {

}  // namespace

// Registers the builder under the path made from ClassName. Its texts are looked up in the current
// language when the builder runs.
void UIEventMissionListPopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    UIPopupLook::FullScreen(root);
    root.AddComponent<eng::CanvasGroup>();
    auto& popup = root.AddComponent<UIEventMissionListPopup>();
    popup.closeWhenClickBackground = true;
    popup.useDefaultBackground = true;
    const Localization& texts = Localization::Current();

    eng::Image& panel = UIPopupLook::Panel(root.GetTransform(), "Panel", {}, {1720.0f, 960.0f});
    eng::Transform& body = panel.GetTransform();
    UIPopupLook::Label(body, "Title", {0.0f, 420.0f}, {1500.0f, 80.0f}, 56.0f, UIPopupLook::TitleColor)
        .SetText(texts.Get("CONTEXT_EVENT_MISSION"));

    // The events, on the left.
    eng::RectTransform& events = ScrollColumn::Create(body, "EventList", {-620.0f, -40.0f}, {440.0f, 820.0f}, 12.0f);
    // The list component goes on the parent of the scroll content, while its rows are placed in
    // the content itself.
    auto& eventList = events.GetTransform().Parent()->GetGameObject().AddComponent<UIEventMissionList>();
    eventList.content = &events.GetTransform();
    eventList.itemTemplate = UIEventMissionListItem::Template();
    // The list and the popup hold the same event object. Initialize subscribes to it, so it must
    // be set on both for a choice to reach the popup.
    popup.eventMissionSelectEvent = std::make_shared<UIListEvent>("eventMissionSelected");
    eventList.selectEvent = popup.eventMissionSelectEvent;
    popup.eventMissionList = eventList;

    // The chosen event, at the top right.
    eng::Image& bg = eng::UIBuilder::CreateImage("EventInfo", body, {230.0f, 250.0f}, {1200.0f, 260.0f}, Palette::Inset);
    bg.SetRaycastTarget(false);
    auto& info = bg.GetGameObject().AddComponent<UIEventMissionInfo>();
    info.bgImage = bg;
    info.colorPalette =
        eng::Resources::Load<EventMissionColorPalette>(PresentationTables::ResourceName("EventMissionColorPalette"));
    eng::Image& avatar = eng::UIBuilder::CreateImage("Avatar", bg.GetTransform(), {-470.0f, 0.0f}, {220.0f, 220.0f});
    avatar.SetRaycastTarget(false);
    avatar.SetPreserveAspect(true);
    info.avatarImage = avatar;
    eng::Text& name = UIPopupLook::Label(bg.GetTransform(), "Name", {120.0f, 50.0f}, {880.0f, 80.0f}, 52.0f);
    name.SetOutlineWidth(2.0f);
    info.eventNameText = name;
    eng::Text& end = UIPopupLook::Label(bg.GetTransform(), "EndTime", {120.0f, -50.0f}, {880.0f, 50.0f}, 34.0f, Palette::Points);
    end.SetOutlineWidth(2.0f);
    info.endTimeText = end;
    // The start time label is a child of this overlay, so showing or hiding the overlay does the
    // same to the label. UpdateEndTime therefore writes the start time only in the branch that
    // shows it.
    eng::Image& closed = eng::UIBuilder::CreateImage("Closed", bg.GetTransform(), {}, {1200.0f, 260.0f}, Palette::Dim);
    closed.SetRaycastTarget(false);
    eng::Text& start = UIPopupLook::Label(closed.GetTransform(), "StartTime", {120.0f, 40.0f}, {880.0f, 60.0f}, 40.0f);
    info.startTimeText = start;
    closed.GetGameObject().SetActive(false);
    info.closedState = &closed.GetGameObject();
    popup.eventMissionInfo = info;

    // Its missions, below.
    eng::RectTransform& missions = ScrollColumn::Create(body, "MissionList", {230.0f, -200.0f}, {1200.0f, 560.0f}, 12.0f);
    auto& missionList = missions.GetTransform().Parent()->GetGameObject().AddComponent<UIMissionList>();
    missionList.content = &missions.GetTransform();
    missionList.itemTemplate = UIMissionListItem::Template();
    // A separate event from that of the event list, so choosing a mission does not run
    // OnEventSelected.
    missionList.selectEvent = std::make_shared<UIListEvent>("eventMissionItemSelected");
    popup.missionList = missionList;
  });
}
