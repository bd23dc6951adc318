#pragma once

#include "platform/engine/Component.h"

namespace eng {

// Cuts drawing and pointer hits of its subtree to its own rectangle (on screen, axis-aligned).
class RectMask : public Component {};

}  // namespace eng
