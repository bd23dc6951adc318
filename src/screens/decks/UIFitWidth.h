#pragma once

#include "platform/engine/Component.h"

// Scales its rectangle down, never above maxScale, so that its width fits its parent's: a row of
// fixed-size tiles that must stay whole on a narrow screen. Follows the parent as it resizes.
class UIFitWidth : public eng::Component {
 public:
  float maxScale = 1.0f;

 protected:
  void LateUpdate() override;
};
