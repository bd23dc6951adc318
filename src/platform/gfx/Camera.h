#pragma once

#include "platform/engine/Component.h"
#include "platform/gfx/Color.h"
#include "platform/math/Vector3.h"

namespace eng {

// A 2D orthographic camera looking down +z from its transform's position, turned by its rotation
// about z. Screen points are pixels from the bottom left, z the distance in front of the camera.
class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  // Half the visible height, in world units.
  float OrthographicSize() const { return _orthographicSize; }
  void SetOrthographicSize(float size) { _orthographicSize = size > 0.0f ? size : 0.0001f; }
  Color BackgroundColor() const { return _backgroundColor; }
  void SetBackgroundColor(Color color) { _backgroundColor = color; }
  // Added to the position when drawing, so a shake never moves the transform.
  Vector3 ShakeOffset() const { return _shakeOffset; }
  void SetShakeOffset(Vector3 offset) { _shakeOffset = offset; }
  // Lower depth draws first when several cameras are enabled; Main picks by tag first.
  int Depth() const { return _depth; }
  void SetDepth(int depth) { _depth = depth; }

  float Aspect() const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;

  // The enabled camera tagged "MainCamera", else the first enabled one; null when none.
  static Camera* Main();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float _orthographicSize = 5.0f;
  Color _backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  Vector3 _shakeOffset{};
  int _depth = -1;
  bool _registered = false;
};

}  // namespace eng
