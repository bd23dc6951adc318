/*
 * Holds one event's view parts, its copied data and the one-second timer that keeps its time text
 * current. Bind starts the timer, and disabling or destroying the component stops it.
 */
#pragma once

#include <memory>

#include "foundation/balance/MissionBalanceData.h"
#include "foundation/presentation/EventMissionColorPalette.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Subscription.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The chosen event's figure, pulsing background, name and start or end time, the time redrawn
// once a second.
class UIEventMissionInfo : public eng::Component {
 public:
  static constexpr double UpdateSeconds = 1.0;

  std::shared_ptr<const EventMissionColorPalette> colorPalette;
  eng::Handle<eng::Image> avatarImage;
  eng::Handle<eng::Image> bgImage;
  eng::Handle<eng::Text> eventNameText;
  eng::Handle<eng::GameObject> closedState;
  eng::Handle<eng::Text> startTimeText;
  eng::Handle<eng::Text> endTimeText;

  void Bind(const EventMissionData& event);
  const EventMissionData& Source() const { return _source; }

  // Does nothing without a session, leaving the texts as they were. Otherwise it picks ended, not
  // started or running by the server time.
  void UpdateEndTime();

 protected:
  void OnDisable() override { _updateEndTime.Dispose(); }
  void OnDestroy() override { _updateEndTime.Dispose(); }

 private:
  EventMissionData _source;
  // Owns the running timer. After a disable, ticking resumes with the next Bind.
  eng::Subscription _updateEndTime;
};
