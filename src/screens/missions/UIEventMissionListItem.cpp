/*
 * Shows one event as a row with two looks, chosen and not chosen, and a claim badge. Bind stores a
 * copy of the event and Refresh redraws name and badge from it, so a later Refresh needs no new
 * data. Build lays out the row and fills the handles these methods use.
 */
#include "screens/missions/UIEventMissionListItem.h"

#include <algorithm>

#include "app/ui/Palette.h"
#include "app/ui/UIPopupLook.h"
#include "foundation/localization/LocalizationUtils.h"
#include "net/Session.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIBuilder.h"
#include "screens/mail/ScrollColumn.h"

void UIEventMissionListItem::Bind(const EventMissionData& event) {
  _source = event;
  Refresh();
}

// Each look has its own name label, so the name goes to all of them, including the one now hidden.
// The badge is worked out afresh from the session; an event with no missions, or no session, shows
// none.
void UIEventMissionListItem::Refresh() {
  const std::string name = LocalizationUtils::MakeEventMissionName(_source.id);
  for (const auto& handle : eventNameText) {
    if (eng::Text* label = handle.Get()) label->SetText(name);
  }
  const Session* session = Session::Instance();
  const bool claimable =
      session != nullptr && std::any_of(_source.missions.begin(), _source.missions.end(),
                                        [session](const MissionData& m) { return session->IsCompletableMission(m); });
  if (eng::GameObject* dot = badge.Get()) dot->SetActive(claimable);
}

// Compares addresses, so two rows with equal event data are still told apart.
void UIEventMissionListItem::OnSelected(UIListItem& chosen) {
  const bool isMe = &chosen == this;
  if (eng::GameObject* on = selected.Get()) on->SetActive(isMe);
  if (eng::GameObject* off = deselected.Get()) off->SetActive(!isMe);
}

namespace {

constexpr eng::Vector2 RowSize{400.0f, 120.0f};

void Build(eng::GameObject& root) {
  ScrollColumn::ItemRoot(root, RowSize);
  auto& item = root.AddComponent<UIEventMissionListItem>();
  eng::Transform& body = root.GetTransform();
  // Takes the taps for the item.
  eng::UIBuilder::CreateImage("Hit", body, {}, RowSize, Palette::Clear).Rect().Stretch();

  eng::Image& on = UIPopupLook::Panel(body, "Selected", {}, RowSize, Palette::TabOn);
  // Neither look takes taps, which leaves them to the hit image whichever look is active.
  on.SetRaycastTarget(false);
  item.eventNameText.emplace_back(UIPopupLook::Label(on.GetTransform(), "Name", {}, RowSize, 36.0f));
  eng::Image& off = UIPopupLook::Panel(body, "Deselected", {}, RowSize, Palette::TabOff);
  off.SetRaycastTarget(false);
  item.eventNameText.emplace_back(UIPopupLook::Label(off.GetTransform(), "Name", {}, RowSize, 34.0f, Palette::Caption));
  item.selected = &on.GetGameObject();
  item.deselected = &off.GetGameObject();
  // A new row starts in the deselected look with its badge off, until OnSelected and Refresh set
  // them.
  on.GetGameObject().SetActive(false);

  eng::Image& dot = eng::UIBuilder::CreateImage("Badge", body, {180.0f, 40.0f}, {30.0f, 30.0f}, Palette::BadgeDot);
  dot.SetRaycastTarget(false);
  item.badge = &dot.GetGameObject();
  dot.GetGameObject().SetActive(false);
}

}  // namespace

// Built on the first call and shared by later callers.
std::shared_ptr<const eng::Template> UIEventMissionListItem::Template() {
  static const auto made = std::make_shared<const eng::Template>(std::string(TemplateName), &Build);
  return made;
}
