/*
 * Steps the engine frame by frame on a manual clock and finds objects by name.
 */
#include "platform/engine/testing/EngineHarness.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace eng {

EngineHarness::EngineHarness(double frameSeconds) : _installed(_clock), _frameSeconds(frameSeconds) {}

void EngineHarness::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    _clock.Advance(_frameSeconds);
    _engine.Frame();
  }
}

void EngineHarness::StepSeconds(double seconds) {
  // Part frames count as whole: 0.1 s at 1/64 s is 6.4, so 7 frames. The small subtraction keeps
  // rounding errors from adding one.
  Step(static_cast<int>(std::ceil(seconds / _frameSeconds - 1e-9)));
}

GameObject* EngineHarness::Find(std::string_view name) const {
  GameObject* found = nullptr;
  detail::VisitComponents(true, [&found, name](Component& component) {
    // Each object has one Transform, so this tests every name once.
    if (dynamic_cast<Transform*>(&component) && component.Name() == name) found = &component.GetGameObject();
    return found == nullptr;
  });
  return found;
}

}  // namespace eng
