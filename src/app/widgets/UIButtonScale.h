#pragma once

#include "platform/anim/Tween.h"
#include "platform/engine/Component.h"
#include "platform/ui/EventHandlers.h"

// Tap feedback: the object's scale swells by `to` and springs back over `time`.
class UIButtonScale : public eng::Component, public eng::IPointerClickHandler {
 public:
  float to = 0.15f;
  float time = 0.15f;

  void OnPointerClick(eng::PointerEventData& data) override;

 private:
  eng::Tween _punch;
};
