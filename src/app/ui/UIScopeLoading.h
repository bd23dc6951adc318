#pragma once

#include <string>

#include "foundation/events/GameEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "protocol/EventType.h"

// A small spinner inside one screen, shown while one kind of request is in flight.
class UIScopeLoading : public eng::Component {
 public:
  // An EventType name ("GetRankListReq"); empty or unknown leaves the spinner alone.
  std::string requestType;
  // The spinner's object.
  eng::Handle<eng::GameObject> spinner;

  EventType RequestType() const { return _requestType; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetSpinner(EventType type, bool shown);

  EventType _requestType = EventType::None;
  EventSubscriptions _listeners;
};
