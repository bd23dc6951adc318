#pragma once

#include "foundation/balance/BalanceEnums.h"

// A skill of a unit; its index in the buffer is the skill's index.
struct SkillBufferData {
  int type = 0;  // skill id
  SkillUsage usage = SkillUsage::Active;
  int cooldown = 0;  // tick from which the skill may be used again
  int animation = 0;

  template <class F>
  static constexpr void Fields(F&& field) {
    field("type", &SkillBufferData::type);
    field("usage", &SkillBufferData::usage);
    field("cooldown", &SkillBufferData::cooldown);
    field("animation", &SkillBufferData::animation);
  }
};
