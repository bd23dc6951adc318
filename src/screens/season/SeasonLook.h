#pragma once

#include "platform/gfx/Color.h"
#include "platform/math/Vector2.h"

// Sizes and colours shared by the season panel's rows, so that the reward items and the gauge
// stretches under them line up.
struct SeasonLook {
  static constexpr float ColumnWidth = 200.0f;
  static constexpr float Spacing = 10.0f;
  static constexpr eng::Vector2 RewardSize{ColumnWidth, 170.0f};
  static constexpr eng::Vector2 GaugeSize{ColumnWidth, 60.0f};
  static constexpr eng::Color GaugeBackColor{0.1f, 0.1f, 0.15f, 1.0f};
  static constexpr eng::Color GaugeColor{1.0f, 0.75f, 0.2f, 1.0f};
  static constexpr eng::Color LockedColor{0.0f, 0.0f, 0.0f, 0.55f};
  static constexpr eng::Color UnlockedColor{0.3f, 0.9f, 0.4f, 1.0f};
  static constexpr eng::Color ReceivedColor{0.2f, 0.2f, 0.25f, 0.75f};
};
