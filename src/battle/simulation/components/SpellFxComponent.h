/*
 * Bare display state with float times and no Fields list, unlike SpellComponent, which counts in
 * whole ticks.
 */
#pragma once

#include "foundation/balance/BalanceEnums.h"
#include "platform/math/Vector3.h"

// Presentation: a spell's flying effect.
struct SpellFxComponent {
  SpellAction action = SpellAction::None;
  eng::Vector3 startPos;
  eng::Vector3 targetPos;
  float elapsed = 0.0f;
  float duration = 0.0f;
  float speed = 0.0f;
  float delay = 0.0f;
};
