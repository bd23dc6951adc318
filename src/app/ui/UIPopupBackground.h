#pragma once

#include "platform/engine/Handle.h"
#include "platform/ui/EventHandlers.h"

class UIPopup;

// The dimmed full-screen image behind a popup; a tap on it asks its popup to close.
class UIPopupBackground : public eng::Component, public eng::IPointerClickHandler {
 public:
  void OnPointerClick(eng::PointerEventData& data) override;
  UIPopup* Parent() const { return _parent.Get(); }

 protected:
  void Awake() override;

 private:
  eng::Handle<UIPopup> _parent;
};
