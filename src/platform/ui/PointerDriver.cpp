/*
 * Turns scripted gestures into input events and hands them to the current event system in call
 * order. The driver keeps only a pointer id and the last position, from which a later MoveTo or
 * Release continues. It does not check that a press came first.
 */
#include "platform/ui/PointerDriver.h"

#include "platform/ui/EventSystem.h"

namespace eng {

namespace {
void Queue(InputEvent::Type type, int id, Vector2 position) {
  InputEvent e;
  e.type = type;
  e.pointerId = id;
  e.position = position;
  EventSystem::Current().Enqueue(std::move(e));
}
}  // namespace

void PointerDriver::Press(Vector2 position) {
  _position = position;
  Queue(InputEvent::Type::PointerDown, _pointerId, position);
}

void PointerDriver::MoveTo(Vector2 position, int steps) {
  // Also keeps the division below away from zero.
  steps = steps < 1 ? 1 : steps;
  const Vector2 from = _position;
  for (int i = 1; i <= steps; ++i) {
    // From x 0 to 100 in 4 steps this queues 25, 50, 75 and 100; the start is not repeated.
    Queue(InputEvent::Type::PointerMove, _pointerId, Vector2::LerpUnclamped(from, position, static_cast<float>(i) / steps));
  }
  _position = position;
}

void PointerDriver::Release() { Queue(InputEvent::Type::PointerUp, _pointerId, _position); }

void PointerDriver::Release(Vector2 position) {
  _position = position;
  Release();
}

void PointerDriver::Tap(Vector2 position) {
  Press(position);
  Release();
}

// Leaves the remembered position alone, so scrolling during a drag does not shift where the next
// MoveTo starts.
void PointerDriver::Scroll(Vector2 position, Vector2 delta) {
  InputEvent e;
  e.type = InputEvent::Type::Scroll;
  e.position = position;
  e.scroll = delta;
  EventSystem::Current().Enqueue(std::move(e));
}

void PointerDriver::Key(int key, int modifiers) {
  InputEvent e;
  e.type = InputEvent::Type::KeyDown;
  e.key = key;
  e.modifiers = modifiers;
  EventSystem::Current().Enqueue(std::move(e));
}

void PointerDriver::Type(const std::string& text) {
  InputEvent e;
  e.type = InputEvent::Type::TextInput;
  e.text = text;
  EventSystem::Current().Enqueue(std::move(e));
}

void PointerDriver::Compose(const std::string& composition) {
  InputEvent e;
  e.type = InputEvent::Type::TextEditing;
  e.text = composition;
  EventSystem::Current().Enqueue(std::move(e));
}

}  // namespace eng
