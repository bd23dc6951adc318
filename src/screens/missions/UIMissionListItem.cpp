/*
 * Shows one mission and sends its claim. Bind sets what stays fixed, the description and rewards,
 * and leaves progress and claim state to Refresh, which reads them from the session. OnClick asks
 * the session again instead of relying on what was last drawn, then sends the request that fits
 * the mission's category. It changes nothing on the row itself; a claim shows at the next Refresh
 * or Bind.
 */
#include "screens/missions/UIMissionListItem.h"

#include "app/ui/Palette.h"
#include "app/ui/UIAlerter.h"
#include "app/ui/UIPopupLook.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizationUtils.h"
#include "net/GameClient.h"
#include "net/Session.h"
#include "platform/core/NetFormat.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIBuilder.h"
#include "screens/mail/ScrollColumn.h"
#include "screens/modes/ModeRequests.h"

void UIMissionListItem::Bind(const MissionData& mission) {
  _source = mission;
  if (eng::Text* label = descText.Get()) label->SetText(LocalizationUtils::MakeMissionName(mission.type, mission.count));
  if (UIRewardList* list = rewardList.Get()) list->Bind(mission.rewards.Items());
  Refresh();
}

// Without a session the row shows progress 0 and no claim. Progress 3 against a target of 4 gives
// the text 3/4 and a gauge filled to 0.75.
void UIMissionListItem::Refresh() {
  const Session* session = Session::Instance();
  const int progress = session ? session->GetMissionPerformedCount(_source.category, _source.type, _source.eventId) : 0;
  const bool claimed = session && session->IsCompletedMission(_source.category, _source.id, _source.eventId);
  // Says only that the target is reached, and stays true for a claimed mission. Code that needs to
  // know whether a claim is still open must check the claimed state too.
  _completable = progress >= _source.count;
  if (eng::Text* label = progressText.Get()) label->SetText(eng::NetFormat::Format("{0}/{1}", progress, _source.count));
  if (eng::Image* gauge = progressGauge.Get()) {
    // A target of 0 is reached at once; it must not divide by zero.
    gauge->SetFillAmount(_source.count > 0 ? static_cast<float>(progress) / static_cast<float>(_source.count) : 1.0f);
  }
  if (eng::GameObject* state = completedStateObj.Get()) state->SetActive(claimed);
  // The two markers exclude each other: a mission at 5/5 shows the claimable one until it is
  // claimed, then only the completed one.
  if (eng::GameObject* state = completableStateObj.Get()) state->SetActive(!claimed && _completable);
}

void UIMissionListItem::OnClick() {
  const Session* session = Session::Instance();
  if (session == nullptr) return;
  // Checked before progress, as a claimed mission may also have reached its target and would
  // otherwise be sent again.
  if (session->IsCompletedMission(_source.category, _source.id, _source.eventId)) {
    UIAlerter::Show(Protocol::AlreadyCompletedMission);
    return;
  }
  // Read from the session because _completable may be out of date since the last refresh.
  if (session->GetMissionPerformedCount(_source.category, _source.type, _source.eventId) < _source.count) {
    UIAlerter::Show(Protocol::MissionPerformedCountNotEnough);
    return;
  }
  GameClient& client = GameClient::Instance();
  switch (_source.category) {
    case MissionCategory::Daily:
      ModeRequests::Sent(client.CompleteDailyMission(_source.id));
      break;
    case MissionCategory::Normal:
      ModeRequests::Sent(client.CompleteNormalMission(_source.id));
      break;
    case MissionCategory::Event:
      // An event mission is named by its event and its own id together; the other two categories
      // need only the mission id.
      ModeRequests::Sent(client.CompleteEventMission(_source.eventId, _source.id));
      break;
  }
}

namespace {

constexpr eng::Vector2 RowSize{1100.0f, 170.0f};

void Build(eng::GameObject& root) {
  ScrollColumn::ItemRoot(root, RowSize);
  // This panel stays a target for taps, while the gauge and state markers turn theirs off so that
  // they do not cover it.
  eng::Image& panel = UIPopupLook::Panel(root.GetTransform(), "Panel", {}, RowSize, Palette::Row);
  panel.Rect().Stretch();
  auto& item = root.AddComponent<UIMissionListItem>();
  eng::Transform& body = root.GetTransform();
  const Localization& texts = Localization::Current();

  eng::Text& desc = UIPopupLook::Label(body, "Desc", {-200.0f, 40.0f}, {640.0f, 56.0f}, 38.0f);
  desc.SetAlignment(eng::TextAnchor::MiddleLeft);
  item.descText = desc;
  eng::UIBuilder::CreateImage("GaugeBack", body, {-200.0f, -30.0f}, {640.0f, 40.0f}, Palette::Gauge)
      .SetRaycastTarget(false);
  eng::Image& gauge = eng::UIBuilder::CreateImage("Gauge", body, {-200.0f, -30.0f}, {640.0f, 40.0f}, Palette::Progress);
  // The fill amount set in Refresh shows only on an image of the filled type; here it grows
  // horizontally.
  gauge.SetType(eng::Image::Type::Filled);
  gauge.SetFillMethod(eng::Image::FillMethod::Horizontal);
  gauge.SetRaycastTarget(false);
  item.progressGauge = gauge;
  // Shares the gauge's position and size, so the numbers sit on the bar; the outline keeps them
  // readable over both its colours.
  eng::Text& progress = UIPopupLook::Label(body, "Progress", {-200.0f, -30.0f}, {640.0f, 40.0f}, 30.0f);
  progress.SetOutlineWidth(2.0f);
  item.progressText = progress;

  // The shared reward row, at a size that leaves room under it for the claim marker.
  UIRewardList& rewards = UIRewardList::Create(body, {330.0f, 28.0f}, {640.0f, 210.0f});
  // At half scale the 640 by 210 row covers 320 by 105. Centred at y 28 it reaches down to -24.5,
  // and the claim marker, 50 high at -58, begins at -33.
  rewards.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
  item.rewardList = rewards;

  eng::Image& completable =
      UIPopupLook::Panel(body, "Completable", {330.0f, -58.0f}, {300.0f, 50.0f}, Palette::Action);
  completable.SetRaycastTarget(false);
  UIPopupLook::Label(completable.GetTransform(), "Label", {}, {300.0f, 50.0f}, 30.0f)
      .SetText(texts.Get("CONTEXT_MISSION_COMPLETABLE"));
  item.completableStateObj = &completable.GetGameObject();
  // Covers the whole row, unlike the claim marker, which is a small plate below the rewards.
  eng::Image& completed = eng::UIBuilder::CreateImage("Completed", body, {}, RowSize, Palette::Done);
  completed.Rect().Stretch();
  completed.SetRaycastTarget(false);
  UIPopupLook::Label(completed.GetTransform(), "Label", {}, {600.0f, 70.0f}, 48.0f)
      .SetText(texts.Get("CONTEXT_MISSION_COMPLETED"));
  item.completedStateObj = &completed.GetGameObject();
  // Both markers start hidden, and the Refresh inside Bind decides which one to show.
  completable.GetGameObject().SetActive(false);
  completed.GetGameObject().SetActive(false);
}

}  // namespace

std::shared_ptr<const eng::Template> UIMissionListItem::Template() {
  static const auto made = std::make_shared<const eng::Template>(std::string(TemplateName), &Build);
  return made;
}
