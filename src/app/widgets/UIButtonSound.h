#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/EventHandlers.h"

// Tap feedback: a click sound on the UI channel.
class UIButtonSound : public eng::Component, public eng::IPointerClickHandler {
 public:
  enum class Type { Basic = 0, Big = 1 };

  Type type = Type::Basic;

  void OnPointerClick(eng::PointerEventData& data) override;
};
