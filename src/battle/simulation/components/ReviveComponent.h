#pragma once

// A hero that can revive: the bounds of the hit points a revival restores.
struct ReviveComponent {
  int minHp = 0;
  int maxHp = 0;

  template <class F>
  static constexpr void Fields(F&& field) {
    field("minHp", &ReviveComponent::minHp);
    field("maxHp", &ReviveComponent::maxHp);
  }
};
