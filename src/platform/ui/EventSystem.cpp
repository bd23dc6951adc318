/*
 * Turns SDL events into queued input and delivers it to UI handlers when Process runs. Each
 * pointer has a PointerEventData in _pointers that lasts from event to event: Move refreshes what
 * lies under it and drives drags, Press records which objects take the press, click and drag, and
 * Release uses those records to finish the gesture. Move has to run before Press and Release,
 * because both act on the raycast it stores. Keyboard and text input go to the selected object,
 * which a press can change.
 */
#include "platform/ui/EventSystem.h"

#include <SDL.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/engine/Time.h"
#include "platform/gfx/Screen.h"

namespace eng {

EventSystem& EventSystem::Current() {
  static EventSystem system;
  return system;
}

void EventSystem::Report(const std::exception& e) {
  Log::Platform(LogLevel::Error, std::string("a UI event handler failed: ") + e.what());
}

// Forgets everything silently: no OnDeselect, OnPointerUp or OnEndDrag is sent for a focus or
// gesture that was under way.
void EventSystem::Reset() {
  _queue.clear();
  _pointers.clear();
  _selected.Reset();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) {
  std::vector<RaycastResult> results;
  const auto canvases = Canvas::RootCanvases();
  // Top-most canvas first: screen-space ones by descending order, then the world's.
  std::vector<Canvas*> overlay;
  std::vector<Canvas*> world;
  for (Canvas* c : canvases) (c->GetRenderMode() == Canvas::RenderMode::WorldSpace ? world : overlay).push_back(c);
  // RootCanvases lists overlays in draw order, so they are asked in reverse: orders 0, 100, 200
  // are tried as 200, 100, 0. Each canvas adds its own hits top-most first, which makes the first
  // result the top-most overall.
  for (auto it = overlay.rbegin(); it != overlay.rend(); ++it) (*it)->Raycast(screen, results);
  for (auto it = world.rbegin(); it != world.rend(); ++it) (*it)->Raycast(screen, results);
  return results;
}

// The new selection is stored before either handler runs, so a handler that selects the same
// object again returns at the first test. The old object hears OnDeselect before the new one hears
// OnSelect; null drops the focus.
void EventSystem::SetSelectedGameObject(GameObject* object) {
  if (_selected.Get() == object) return;
  GameObject* previous = _selected.Get();
  _selected = object;
  Execute<ISelectHandler>(previous, [](ISelectHandler& h) { h.OnDeselect(); });
  Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

// Answers from the pointer's last raycast, not a new one. A pointer that has sent nothing yet, or
// a finger already lifted, has no entry and gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const auto it = _pointers.find(pointerId);
  return it != _pointers.end() && it->second.pointerCurrentRaycast.gameObject != nullptr;
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
  const auto it = _pointers.find(pointerId);
  return it == _pointers.end() ? nullptr : &it->second;
}

void EventSystem::Process() {
  // Handlers may queue more input (a test driver); those wait for the next frame.
  std::vector<InputEvent> events;
  events.swap(_queue);
  for (const InputEvent& e : events) Dispatch(e);
}

void EventSystem::Dispatch(const InputEvent& e) {
  switch (e.type) {
    case InputEvent::Type::PointerDown: {
      PointerEventData& data = _pointers[e.pointerId];
      data.pointerId = e.pointerId;
      data.button = e.button;
      Move(data, e.position);
      Press(data);
      break;
    }
    case InputEvent::Type::PointerMove: {
      PointerEventData& data = _pointers[e.pointerId];
      data.pointerId = e.pointerId;
      Move(data, e.position);
      break;
    }
    case InputEvent::Type::PointerUp: {
      auto it = _pointers.find(e.pointerId);
      // An up without a known pointer, for example after Reset cleared a press, has nothing to
      // finish.
      if (it == _pointers.end()) break;
      Move(it->second, e.position);
      Release(it->second);
      // Fingers end with their touch; the mouse stays for hovering and the wheel.
      if (e.pointerId >= 0) _pointers.erase(e.pointerId);
      break;
    }
    case InputEvent::Type::Scroll: {
      PointerEventData& data = _pointers[-1];
      Move(data, e.position);
      data.scrollDelta = e.scroll;
      ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.gameObject,
                                       [&data](IScrollHandler& h) { h.OnScroll(data); });
      // The same data serves the mouse's later events, which must not see an old scroll amount.
      data.scrollDelta = {};
      break;
    }
    case InputEvent::Type::KeyDown:
      Execute<IKeyboardHandler>(_selected.Get(), [&e](IKeyboardHandler& h) { h.OnKeyDown(e.key, e.modifiers); });
      break;
    case InputEvent::Type::TextInput:
      Execute<IKeyboardHandler>(_selected.Get(), [&e](IKeyboardHandler& h) { h.OnTextInput(e.text); });
      break;
    case InputEvent::Type::TextEditing:
      Execute<IKeyboardHandler>(_selected.Get(), [&e](IKeyboardHandler& h) { h.OnTextEditing(e.text, e.cursor); });
      break;
  }
}

// The raycast is refreshed even when nothing is held, which keeps hover state current. Drag work
// follows only if a drag object was recorded by Press and the pointer really moved.
void EventSystem::Move(PointerEventData& data, Vector2 position) {
  data.delta = position - data.position;
  data.position = position;
  const auto hits = RaycastAll(position);
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  data.pointerCurrentRaycast.screenPosition = position;

  GameObject* drag = data.pointerDrag.Get();
  if (drag == nullptr || data.delta.sqrMagnitude() == 0.0f) return;
  if (!data.dragging) {
    const float threshold = static_cast<float>(_dragThreshold);
    // Measured from the press position, so slow movement adds up over many events. Squares avoid a
    // root: with a threshold of 10, an offset of (6, 8) gives 36 + 64 = 100 and starts the drag.
    const bool beyond = !data.useDragThreshold ||
                        (data.position - data.pressPosition).sqrMagnitude() >= threshold * threshold;
    if (!beyond) return;
    // OnBeginDrag still sees dragging as false; the same move then goes on to send the first
    // OnDrag.
    Execute<IBeginDragHandler>(drag, [&data](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    data.dragging = true;
  }
  // A press that turned into a drag of another object is no longer a click.
  if (GameObject* press = data.pointerPress.Get(); press != nullptr && press != data.pointerDrag.Get()) {
    // The pressed object gets its up now, since clearing pointerPress keeps Release from sending
    // one. When press and drag are the same object this block is skipped, and the gesture can
    // still end in a click.
    Execute<IPointerUpHandler>(press, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
  }
  // Read again because the handlers called above receive the data and may have changed
  // pointerDrag.
  if (GameObject* target = data.pointerDrag.Get()) {
    Execute<IDragHandler>(target, [&data](IDragHandler& h) { h.OnDrag(data); });
  }
}

void EventSystem::Press(PointerEventData& data) {
  data.eligibleForClick = true;
  data.delta = {};
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  GameObject* over = data.pointerCurrentRaycast.gameObject;

  // A press elsewhere moves the focus (or drops it).
  GameObject* selectable = GetEventHandler<ISelectHandler>(over);
  if (selectable != _selected.Get()) SetSelectedGameObject(selectable);

  GameObject* press = ExecuteHierarchy<IPointerDownHandler>(over, [&data](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // If no object takes the down event, the click handler counts as the pressed object, so
  // pointerPress is still set for it.
  if (press == nullptr) press = GetEventHandler<IPointerClickHandler>(over);
  const double now = Time::UnscaledTime();
  if (press != nullptr && press == data.pointerPress.Get() && now - data.clickTime < 0.3) {
    ++data.clickCount;
  } else {
    data.clickCount = 1;
  }
  data.clickTime = now;
  data.pointerPress = press;
  data.rawPointerPress = over;
  // Kept apart from pointerPress, because the object that took the down event may not be the one
  // that handles clicks.
  data.pointerClick = GetEventHandler<IPointerClickHandler>(over);
  data.pointerDrag = GetEventHandler<IDragHandler>(over);
  if (GameObject* drag = data.pointerDrag.Get()) {
    // Runs after useDragThreshold was set to true, so a handler can turn it off here and have the
    // drag start on the first movement.
    Execute<IInitializePotentialDragHandler>(drag, [&data](IInitializePotentialDragHandler& h) {
      h.OnInitializePotentialDrag(data);
    });
  }
}

// Handlers hear up, click, drop and end of drag in that order. The dragging flag and pointerDrag
// are cleared last because the later steps test them.
void EventSystem::Release(PointerEventData& data) {
  GameObject* over = data.pointerCurrentRaycast.gameObject;
  if (GameObject* press = data.pointerPress.Get()) {
    Execute<IPointerUpHandler>(press, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
  }
  GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
  GameObject* click = data.pointerClick.Get();
  // A click needs the same click handler at press and release; sliding off to another one cancels
  // it. Handlers are compared, not the graphics that were hit.
  if (click != nullptr && click == clickHandler && data.eligibleForClick) {
    Execute<IPointerClickHandler>(click, [&data](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  if (data.pointerDrag.Get() != nullptr && data.dragging) {
    ExecuteHierarchy<IDropHandler>(over, [&data](IDropHandler& h) { h.OnDrop(data); });
  }
  data.eligibleForClick = false;
  data.pointerPress.Reset();
  data.rawPointerPress.Reset();
  data.pointerClick.Reset();
  if (GameObject* drag = data.pointerDrag.Get(); drag != nullptr && data.dragging) {
    Execute<IEndDragHandler>(drag, [&data](IEndDragHandler& h) { h.OnEndDrag(data); });
  }
  data.dragging = false;
  data.pointerDrag.Reset();
}

// Converts window coordinates, which run down from the top left, to screen pixels running up from
// the bottom left. With an 800x600 window and a 1600x1200 screen, a mouse at (100, 50) becomes
// (200, 1200 - 100) = (200, 1100). A window size of zero falls back to scale 1.
void EventSystem::EnqueueSdl(const SDL_Event& e, int windowWidth, int windowHeight) {
  const float w = static_cast<float>(Screen::Width());
  const float h = static_cast<float>(Screen::Height());
  const float sx = windowWidth > 0 ? w / static_cast<float>(windowWidth) : 1.0f;
  const float sy = windowHeight > 0 ? h / static_cast<float>(windowHeight) : 1.0f;
  const auto mouseAt = [&](int x, int y) { return Vector2(static_cast<float>(x) * sx, h - static_cast<float>(y) * sy); };
  const auto button = [](Uint8 b) {
    return b == SDL_BUTTON_RIGHT ? PointerButton::Right : b == SDL_BUTTON_MIDDLE ? PointerButton::Middle : PointerButton::Left;
  };
  InputEvent in;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches also arrive as fingers; their mouse copies would press twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      in.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
      in.button = button(e.button.button);
      in.position = mouseAt(e.button.x, e.button.y);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      in.type = InputEvent::Type::PointerMove;
      in.position = mouseAt(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEWHEEL: {
      int x = 0, y = 0;
      // The wheel's position is read from SDL's current mouse state, so it is where the mouse is
      // now.
      SDL_GetMouseState(&x, &y);
      in.type = InputEvent::Type::Scroll;
      in.position = mouseAt(x, y);
      in.scroll = Vector2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y));
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      in.type = e.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                : e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                         : InputEvent::Type::PointerMove;
      // Keeping the low 30 bits makes the id a non-negative int, so a finger can never be taken
      // for the mouse, which is -1.
      in.pointerId = static_cast<int>(e.tfinger.fingerId & 0x3FFFFFFF);
      // SDL gives finger positions as fractions of the window, so they scale by the screen size
      // directly: (0.25, 0.25) on 1600x1200 becomes (400, 900).
      in.position = Vector2(e.tfinger.x * w, h - e.tfinger.y * h);
      break;
    case SDL_KEYDOWN:
      in.type = InputEvent::Type::KeyDown;
      in.key = e.key.keysym.sym;
      in.modifiers = e.key.keysym.mod;
      break;
    case SDL_TEXTINPUT:
      in.type = InputEvent::Type::TextInput;
      in.text = e.text.text;
      break;
    case SDL_TEXTEDITING:
      in.type = InputEvent::Type::TextEditing;
      in.text = e.edit.text;
      in.cursor = e.edit.start;
      break;
    default:
      return;
  }
  Enqueue(std::move(in));
}

}  // namespace eng
