#pragma once

#include "app/ui/Palette.h"
#include "platform/gfx/Color.h"
#include "platform/math/Vector2.h"

// Sizes and colours shared by the season panel's rows, so that the reward items and the gauge
// stretches under them line up.
struct SeasonLook {
  static constexpr float ColumnWidth = 200.0f;
  static constexpr float Spacing = 10.0f;
  static constexpr eng::Vector2 RewardSize{ColumnWidth, 140.0f};
  static constexpr eng::Vector2 GaugeSize{ColumnWidth, 56.0f};
  // The track: premium rewards over the gauges over the free rewards.
  static constexpr float RowsHeight = RewardSize.y * 2.0f + GaugeSize.y + Spacing * 4.0f;
  static constexpr eng::Color GaugeBackColor = Palette::Gauge;
  static constexpr eng::Color GaugeColor = Palette::GaugeFill;
  static constexpr eng::Color LockedColor = Palette::Locked;
  static constexpr eng::Color UnlockedColor = Palette::Able;
  static constexpr eng::Color ReceivedColor = Palette::Done;
};
