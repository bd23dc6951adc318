#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UIEvent.h"

// An on/off switch drawn by two objects: a tap flips it and tells valueChanged; setting Value
// from code tells no one.
class UIToggle : public eng::Component, public eng::IPointerClickHandler {
 public:
  eng::Handle<eng::GameObject> onObj;
  eng::Handle<eng::GameObject> offObj;
  eng::UIEvent<bool> valueChanged;

  bool Value() const { return _value; }
  void SetValue(bool value) {
    _value = value;
    Refresh();
  }
  void Refresh();

  void OnPointerClick(eng::PointerEventData& data) override;

 private:
  bool _value = false;
};
