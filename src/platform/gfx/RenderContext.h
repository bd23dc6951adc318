#pragma once

#include "platform/gfx/Renderer2D.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace eng {

class Camera;

// What a drawing component needs for one frame: the output and the camera that maps world to
// pixels (none: world units are pixels from the bottom left, as on an overlay canvas).
struct RenderContext {
  Renderer2D& output;
  const Camera* camera = nullptr;

  // Output pixels, origin top left.
  Vector2 ToPixels(Vector3 world) const;
};

}  // namespace eng
