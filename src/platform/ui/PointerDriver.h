#pragma once

#include <string>

#include "platform/math/Vector2.h"

namespace eng {

// Scripted input for tests and tools: queues pointer, key and text events into the event system,
// to be handled at the next frame's input step (or EventSystem::Process).
class PointerDriver {
 public:
  explicit PointerDriver(int pointerId = -1) : _pointerId(pointerId) {}

  void Press(Vector2 position);
  void MoveTo(Vector2 position, int steps = 1);
  void Release();
  void Release(Vector2 position);
  // Press and release in place.
  void Tap(Vector2 position);
  void Scroll(Vector2 position, Vector2 delta);

  static void Key(int key, int modifiers = 0);
  static void Type(const std::string& text);
  static void Compose(const std::string& composition);

 private:
  int _pointerId;
  Vector2 _position;
};

}  // namespace eng
