/*
 * Fits the battle screen's bottom and top rows to the canvas width, with pure arithmetic on the
 * constants of BattleZones and no stored state.
 */
#include "battle/presentation/BattleZones.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

float BattleZones::HandScale(float canvasWidth, int slots) {
  // The bottom row is centred, so each side is solved alone from half the canvas and the tighter
  // one wins. Gaps inside the row shrink with it, while the edge gap stays full size.
  const float half = canvasWidth * 0.5f;
  const float slotsHalf = SlotsWidth(slots) * 0.5f;
  // Left: the next card, then the edge. Right: the corner's buttons, which keep their size.
  const float left = (half - Gap) / (slotsHalf + Gap + Card.x * NextCardScale);
  const float right = (half - Gap - SideButton.x - Gap) / (slotsHalf + Gap);
  return std::clamp(std::min(left, right), 0.1f, 1.0f);
}

float BattleZones::TopRowInset(float canvasWidth) {
  if (canvasWidth <= ScreenZones::Height * NexusReachAspect) return 0.0f;
  return NexusShare * canvasWidth - Gap;
}

void BattleZones::AlongTop(eng::RectTransform& rect, float fromAnchor, float fromInset, float toAnchor, float toInset,
                           float top, float height) {
  // The pivot is the top centre, so unequal insets shift the rect by half their difference: insets
  // 100 and 40 give x 30 and a width 140 less than the anchor span.
  rect.Set({fromAnchor, 1.0f}, {toAnchor, 1.0f}, {0.5f, 1.0f}, {(fromInset - toInset) * 0.5f, -top},
           {-(fromInset + toInset), height});
}
