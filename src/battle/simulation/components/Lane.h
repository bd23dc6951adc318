#pragma once

#include "battle/simulation/Int2.h"

// A lane of a team entity.
struct Lane {
  int id = 0;           // from 1
  float depth = 0.0f;   // world y of the lane
  Int2 range;           // lowest and highest x, simulation units

  template <class F>
  static constexpr void Fields(F&& field) {
    field("id", &Lane::id);
    field("depth", &Lane::depth);
    field("range", &Lane::range);
  }
};
