#pragma once

#include "battle/simulation/components/HitEventType.h"

// A hit moment of one of the unit's animations.
struct HitEventBufferElement {
  HitEventType type = HitEventType::Attack1;
  int tick = 0;  // ticks from the start of the animation to the hit

  template <class F>
  static constexpr void Fields(F&& field) {
    field("type", &HitEventBufferElement::type);
    field("tick", &HitEventBufferElement::tick);
  }
};
