#pragma once

#include "foundation/balance/BalanceEnums.h"
#include "foundation/balance/SkillActionData.h"

// A dash of a unit; the first element is the one running.
struct SkillMoveBufferData {
  float speed = 0.0f;  // world units per second
  int elapsed = 0;     // movement ticks done
  int keepTick = 0;    // movement ticks in all
  TargetSort targetSort = TargetSort::Default;
  TargetingFilter targetingFilter = TargetingFilter::None;
  SkillActionData::MoveData param;

  template <class F>
  static constexpr void Fields(F&& field) {
    using T = SkillMoveBufferData;
    field("speed", &T::speed);
    field("elapsed", &T::elapsed);
    field("keepTick", &T::keepTick);
    field("targetSort", &T::targetSort);
    field("targetingFilter", &T::targetingFilter);
    field("param", &T::param);
  }
};
