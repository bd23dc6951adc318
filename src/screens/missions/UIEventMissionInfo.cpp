/*
 * Shows one event's picture, name, coloured background and times. Bind copies the event, paints
 * the fixed parts once, then writes the times and starts a timer that calls UpdateEndTime every
 * second. UpdateEndTime works only from that copy and the current server time, so it can run at
 * any moment after Bind.
 */
#include "screens/missions/UIEventMissionInfo.h"

#include "app/resources/ResourceLoader.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizationUtils.h"
#include "net/Session.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/Timers.h"

namespace {

eng::Color ToColor(const Rgba& c) { return eng::Color(c.r, c.g, c.b, c.a); }

}  // namespace

void UIEventMissionInfo::Bind(const EventMissionData& event) {
  _source = event;
  if (eng::Image* bg = bgImage.Get()) {
    const EventMissionColorPalette::Data row = colorPalette ? colorPalette->Find(event.bg) : EventMissionColorPalette::Data{};
    bg->SetColor(ToColor(row.bg1));
    // The colour tween loops without end between bg1 and bg2, so the one from an earlier bind has
    // to be killed or it would go on beside the new one.
    eng::Tweens::Kill(*bg);
    eng::Tweens::ColorTo(*bg, ToColor(row.bg2), row.bgTransition).SetLoops(-1, eng::LoopType::Yoyo);
  }
  if (eng::Text* label = eventNameText.Get()) label->SetText(LocalizationUtils::MakeEventMissionName(event.id));
  if (eng::Image* avatar = avatarImage.Get()) {
    // Hidden until its picture arrives: an event naming no known card shows no empty frame.
    avatar->GetGameObject().SetActive(false);
    ResourceLoader::LoadCardImage(event.avatar, *avatar, CardTransformType::Default);
  }

  UpdateEndTime();
  // A timer left from an earlier bind is stopped first. The callback goes through a handle and
  // does nothing once that gives null.
  _updateEndTime.Dispose();
  const eng::Handle<UIEventMissionInfo> self(*this);
  _updateEndTime = eng::Timers::Interval(UpdateSeconds, [self] {
    if (UIEventMissionInfo* info = self.Get()) info->UpdateEndTime();
  });
}

void UIEventMissionInfo::UpdateEndTime() {
  const Session* session = Session::Instance();
  if (session == nullptr) return;
  const std::int64_t now = session->GetCurrentServerTick();
  eng::GameObject* closed = closedState.Get();
  eng::Text* endLabel = endTimeText.Get();
  // Both bounds count as running: with start 100 and end 200, tick 99 is not started, 100 to 200
  // is running and 201 has ended.
  if (now > _source.endTime) {
    if (closed) closed->SetActive(false);
    if (endLabel) endLabel->SetText(Localization::Current().Get("CONTEXT_EVENT_MISSION_ENDED"));
  } else if (now < _source.startTime) {
    if (closed) closed->SetActive(true);
    if (eng::Text* startLabel = startTimeText.Get()) startLabel->SetText(LocalizationUtils::MakeStartTime(_source.startTime));
    if (endLabel) endLabel->SetText(LocalizationUtils::MakeEndTime(_source.endTime));
  } else {
    if (closed) closed->SetActive(false);
    if (endLabel) endLabel->SetText(LocalizationUtils::MakeEndTime(_source.endTime));
  }
}
