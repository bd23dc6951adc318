#pragma once

// A spell on its way: it starts at startTick and strikes at hitTick.
struct SpellComponent {
  int id = 0;  // command id
  int type = 0;
  int stack = 0;
  int playerNo = 0;
  int startTick = 0;
  int hitTick = 0;

  template <class F>
  static constexpr void Fields(F&& field) {
    using T = SpellComponent;
    field("id", &T::id);
    field("type", &T::type);
    field("stack", &T::stack);
    field("playerNo", &T::playerNo);
    field("startTick", &T::startTick);
    field("hitTick", &T::hitTick);
  }
};
