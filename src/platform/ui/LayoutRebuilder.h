#pragma once

namespace eng {

class RectTransform;

// The layout pass: size fitters and layout groups, horizontally over the whole tree and then
// vertically (heights of wrapped text depend on widths), then every position from its anchors.
class LayoutRebuilder {
 public:
  static void Rebuild(RectTransform& root);
  static void ForceRebuildLayoutImmediate(RectTransform& root) { Rebuild(root); }
};

}  // namespace eng
