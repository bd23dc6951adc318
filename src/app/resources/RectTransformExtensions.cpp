/*
 * Tests a rectangle corner by corner against the current screen size.
 */
#include "app/resources/RectTransformExtensions.h"

#include "platform/engine/GameObject.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/RectTransform.h"

bool RectTransformExtensions::IsVisibleFrom(const eng::RectTransform& rect, const eng::Camera* camera) {
  if (!rect.GetGameObject().ActiveInHierarchy()) return false;
  const auto width = static_cast<float>(eng::Screen::Width());
  const auto height = static_cast<float>(eng::Screen::Height());
  for (eng::Vector3 corner : rect.GetWorldCorners()) {
    if (camera) corner = camera->WorldToScreenPoint(corner);
    // The upper bounds are exclusive: on a screen 1080 wide, a corner at x = 1079.5 counts and one
    // at 1080 does not.
    if (corner.x >= 0.0f && corner.x < width && corner.y >= 0.0f && corner.y < height) return true;
  }
  return false;
}
