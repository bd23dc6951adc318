#pragma once

// A countdown in ticks (not a tick number) before the entity goes or its scene object is handed back.
struct DestroyComponent {
  int tick = 0;

  template <class F>
  static constexpr void Fields(F&& field) {
    field("tick", &DestroyComponent::tick);
  }
};
