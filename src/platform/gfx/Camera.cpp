/*
 * Keeps a list of enabled cameras and converts between world, viewport and screen positions for an
 * orthographic view. WorldToViewportPoint does the projection that the screen and pixel
 * conversions build on, and ScreenToWorldPoint reverses it; both include the shake offset.
 */
#include "platform/gfx/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/gfx/RenderContext.h"
#include "platform/gfx/Screen.h"

namespace eng {

namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera::Camera() = default;

Camera::~Camera() {
  // Keeps a dead pointer out of the list if the camera is destroyed while still enabled.
  if (_registered) OnDisable();
}

void Camera::OnEnable() {
  if (_registered) return;
  Cameras().push_back(this);
  _registered = true;
}

void Camera::OnDisable() {
  if (!_registered) return;
  auto& cameras = Cameras();
  cameras.erase(std::find(cameras.begin(), cameras.end(), this));
  _registered = false;
}

// The first enabled camera with the tag wins, else the first enabled one; null if there are none.
Camera* Camera::Main() {
  for (Camera* c : Cameras()) {
    if (c->GetGameObject().CompareTag("MainCamera")) return c;
  }
  return Cameras().empty() ? nullptr : Cameras().front();
}

float Camera::Aspect() const {
  const int h = Screen::Height();
  return h > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(h) : 1.0f;
}

// The size is half the visible height. With size 5 and aspect 2, halfW is 10, so local x = 5 gives
// 5 / 20 + 0.5 = 0.75.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Transform& t = GetTransform();
  const Vector3 local = Quaternion::Inverse(t.Rotation()) * (world - (t.Position() + _shakeOffset));
  const float halfH = _orthographicSize;
  const float halfW = _orthographicSize * Aspect();
  return {local.x / (2.0f * halfW) + 0.5f, local.y / (2.0f * halfH) + 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(Screen::Width()), v.y * static_cast<float>(Screen::Height()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  // At least 1, so that a screen without a size does not divide by zero.
  const float w = static_cast<float>(std::max(1, Screen::Width()));
  const float h = static_cast<float>(std::max(1, Screen::Height()));
  const float halfH = _orthographicSize;
  const float halfW = _orthographicSize * Aspect();
  const Vector3 local{(screen.x / w - 0.5f) * 2.0f * halfW, (screen.y / h - 0.5f) * 2.0f * halfH, screen.z};
  const Transform& t = GetTransform();
  return t.Position() + _shakeOffset + t.Rotation() * local;
}

Vector2 RenderContext::ToPixels(Vector3 world) const {
  const float h = static_cast<float>(output.Height());
  // Without a camera, world units are pixels counted from the bottom left; y is flipped as rows
  // run downwards, so y = 30 in a height of 100 gives 70.
  if (camera == nullptr) return {world.x, h - world.y};
  const Vector3 v = camera->WorldToViewportPoint(world);
  return {v.x * static_cast<float>(output.Width()), (1.0f - v.y) * h};
}

}  // namespace eng
