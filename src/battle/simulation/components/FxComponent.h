#pragma once

#include <memory>

#include "platform/math/Vector3.h"

class SceneLink;

// Presentation: a shown effect. A managed value; never read by the rules.
struct FxComponent {
  std::weak_ptr<SceneLink> target;  // followed
  eng::Vector3 position;            // offset
  int endTick = 0;                  // -1 for never
};
