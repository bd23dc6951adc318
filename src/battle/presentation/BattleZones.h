#pragma once

#include "app/ui/ScreenZones.h"
#include "platform/math/Vector2.h"

namespace eng {
class RectTransform;
}

// Where the battle screen's pieces sit, in canvas units (ScreenZones: the height is fixed, the
// width follows the window). Along the top edge runs a row of panels: each player's panel in its
// corner, the clock at the centre, and between them the nexus gauges (in a cooperative battle the
// wave and the score take the right one's place). Under that row, inside the player panels' columns
// so that both nexus at the screen's sides stay clear: the exit button below the left gauge and the
// next minion below the score. Along the bottom edge the energy bar, the hand above it with the next
// card at its left, and the emote and swap buttons in the bottom right corner. The field keeps the
// band between the two rows; on a screen wider than 16:9 it reaches into both.
struct BattleZones {
  static constexpr float Gap = ScreenZones::Gap;

  // The top row.
  static constexpr eng::Vector2 PlayerPanel{340.0f, 150.0f};
  static constexpr eng::Vector2 Clock{220.0f, 80.0f};
  static constexpr float GaugeHeight = 50.0f;
  // The gauges line up with the clock's middle.
  static constexpr float GaugeTop = Gap + (Clock.y - GaugeHeight) * 0.5f;
  // The wave and the score, one above the other.
  static constexpr float InfoHeight = 60.0f;
  // From a side edge past a player's panel, and from the centre past the clock: where the pieces
  // between them begin.
  static constexpr float BesidePanel = Gap + PlayerPanel.x + Gap;
  static constexpr float BesideClock = Clock.x * 0.5f + Gap;
  static constexpr eng::Vector2 ExitButton{160.0f, 70.0f};
  static constexpr float ExitTop = GaugeTop + GaugeHeight + Gap;
  static constexpr eng::Vector2 NextMinion{160.0f, 190.0f};
  static constexpr float NextMinionTop = Gap + 2.0f * (InfoHeight + Gap);
  // The share of the screen's width, in from each side edge, that a nexus stands in: the field
  // shows the same width of the world at every aspect, so the towers keep their share of it while
  // a wider screen makes them taller.
  static constexpr float NexusShare = 0.16f;
  // From this aspect on, a nexus stands taller than the top row's bottom edge: the row gives way.
  static constexpr float NexusReachAspect = 2.1f;

  // The bottom row.
  static constexpr eng::Vector2 Card{200.0f, 260.0f};
  static constexpr float NextCardScale = 0.75f;
  static constexpr float EnergyHeight = 40.0f;
  // The energy's amount, left of its bar.
  static constexpr float EnergyAmountWidth = 90.0f;
  static constexpr float HandBottom = Gap + EnergyHeight + Gap;
  static constexpr eng::Vector2 SideButton{160.0f, 110.0f};

  // The width of `slots` hand cards side by side.
  static constexpr float SlotsWidth(int slots) {
    return static_cast<float>(slots) * Card.x + static_cast<float>(slots - 1) * Gap;
  }
  // The centre of current slot `index` of `slots`, from the middle of the row.
  static constexpr float SlotX(int index, int slots) {
    return -SlotsWidth(slots) * 0.5f + Card.x * 0.5f + static_cast<float>(index) * (Card.x + Gap);
  }
  // The next card's centre: left of the first slot, its bottom on theirs.
  static constexpr eng::Vector2 NextSlot(int slots) {
    return {-SlotsWidth(slots) * 0.5f - Gap - Card.x * NextCardScale * 0.5f, -Card.y * (1.0f - NextCardScale) * 0.5f};
  }
  // How much the bottom row (the hand and the energy bar, centred) shrinks on a canvas that wide
  // so that it stays clear of the left edge and of the buttons in the bottom right corner; 1
  // where it fits as it is.
  static float HandScale(float canvasWidth, int slots);
  // How far the top row keeps in from each side edge on a canvas that wide, beyond its own gaps:
  // none, or past the nexus's share of the width on a screen where they reach up to the row.
  static float TopRowInset(float canvasWidth);

  // Stretches rect along its parent's top edge, `top` below it and `height` high, from `fromInset`
  // right of the parent's point at `fromAnchor` (0 the left edge, 0.5 the centre, 1 the right
  // edge) to `toInset` left of its point at `toAnchor`.
  static void AlongTop(eng::RectTransform& rect, float fromAnchor, float fromInset, float toAnchor, float toInset,
                       float top, float height);
};
