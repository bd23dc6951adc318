#pragma once

#include "platform/ecs/Entity.h"

// One heal item, applied by the heal stage.
struct HealComponent {
  ecs::Entity healer;
  ecs::Entity target;
  int amt = 0;
  float percent = 0.0f;  // used instead of amt when above 0
  int tick = 0;

  template <class F>
  static constexpr void Fields(F&& field) {
    using T = HealComponent;
    field("healer", &T::healer);
    field("target", &T::target);
    field("amt", &T::amt);
    field("percent", &T::percent);
    field("tick", &T::tick);
  }
};
