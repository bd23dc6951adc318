#pragma once

#include "platform/engine/Component.h"

// Scales its rectangle down, never above maxScale, so that it fits its parent's rectangle less
// `margin` on each side: a panel or a row of fixed-size tiles that must stay whole on a narrow
// screen. Follows the parent as it resizes.
class UIFitInParent : public eng::Component {
 public:
  float maxScale = 1.0f;
  float margin = 0.0f;
  // Whether the height must fit too; a row that scrolls or wraps down fits its width alone.
  bool fitHeight = false;

  // Sets the scale for the sizes as they are now, before the next frame.
  void Fit();

 protected:
  void LateUpdate() override { Fit(); }
};
