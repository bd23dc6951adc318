#pragma once

namespace eng {
class Camera;
class RectTransform;
}  // namespace eng

class RectTransformExtensions {
 public:
  // True when the rectangle's object is active in the hierarchy and at least one of its world
  // corners lies on screen (0 <= x < width, 0 <= y < height). With a camera the corners are taken
  // through it to the screen; without one they are screen points already (an overlay canvas).
  static bool IsVisibleFrom(const eng::RectTransform& rect, const eng::Camera* camera);
};
