/*
 * Turns the request name into an event type once at wake-up, then switches the spinner on when a
 * request of that type is queued and off when one is processed, ignoring events of other types.
 */
#include "app/ui/UIScopeLoading.h"

#include "foundation/events/EventBus.h"
#include "platform/engine/GameObject.h"

void UIScopeLoading::Awake() {
  _requestType = EventTypeExtensions::Find(requestType).value_or(EventType::None);
  EventBus& bus = EventBus::Instance();
  _listeners.Add(bus.requestQueued.Subscribe([this](EventType type) { SetSpinner(type, true); }));
  _listeners.Add(bus.requestProcessed.Subscribe([this](EventType type) { SetSpinner(type, false); }));
}

void UIScopeLoading::OnDestroy() { _listeners.Clear(); }

void UIScopeLoading::SetSpinner(EventType type, bool shown) {
  if (_requestType == EventType::None || type != _requestType) return;
  if (eng::GameObject* object = spinner.Get()) object->SetActive(shown);
}
