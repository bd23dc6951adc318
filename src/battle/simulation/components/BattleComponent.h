#pragma once

// On the battle entity: time gathered towards the next tick.
struct BattleComponent {
  float elapsed = 0.0f;  // s

  template <class F>
  static constexpr void Fields(F&& field) {
    field("elapsed", &BattleComponent::elapsed);
  }
};
