#pragma once

#include "foundation/presentation/Rgba.h"
#include "platform/gfx/Color.h"

// What the loot-box screens share of their look.
class LootBoxLook {
 public:
  static eng::Color ToColor(const Rgba& c) { return {c.r, c.g, c.b, c.a}; }
};
