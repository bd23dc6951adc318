#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/ui/EventHandlers.h"

union SDL_Event;

namespace eng {

// One input event in screen pixels from the bottom left.
struct InputEvent {
  enum class Type { PointerDown, PointerUp, PointerMove, Scroll, KeyDown, TextInput, TextEditing };
  Type type = Type::PointerMove;
  int pointerId = -1;
  PointerButton button = PointerButton::Left;
  Vector2 position;
  Vector2 scroll;
  int key = 0;
  int modifiers = 0;
  std::string text;
  int cursor = 0;
};

// Turns pointer input into UI events: down, up, click (down and up on the same handler), begin
// drag past a small threshold, drag, end drag, drop, scroll; and keyboard and text input to the
// selected object. Hits are tested top-most first over the canvases. Events queue up and are
// handled in the frame's input step; a handler that throws is reported and the rest go on.
class EventSystem {
 public:
  static EventSystem& Current();

  void Enqueue(InputEvent event) { _queue.push_back(std::move(event)); }
  // Converts an SDL mouse, finger, wheel, key or text event (others are ignored). Window pixel
  // coordinates are scaled to the output size.
  void EnqueueSdl(const SDL_Event& event, int windowWidth, int windowHeight);
  // Handles what is queued.
  void Process();

  // Everything under a screen point, top-most first.
  static std::vector<RaycastResult> RaycastAll(Vector2 screen);

  GameObject* CurrentSelectedGameObject() const { return _selected.Get(); }
  void SetSelectedGameObject(GameObject* object);

  // Pixels a pointer moves before a press becomes a drag.
  int PixelDragThreshold() const { return _dragThreshold; }
  void SetPixelDragThreshold(int pixels) { _dragThreshold = pixels; }
  bool IsPointerOverGameObject(int pointerId = -1) const;
  const PointerEventData* GetPointer(int pointerId) const;

  // Forgets every pointer, selection and queued event (between scenes and tests).
  void Reset();

  // The first object from `object` upwards with an enabled component implementing H.
  template <class H>
  static GameObject* GetEventHandler(GameObject* object);
  // Calls the handler on every enabled component of `object` implementing H; true if any.
  template <class H, class Fn>
  static bool Execute(GameObject* object, Fn&& call);
  // Execute on the first object from `object` upwards that handles H; that object, or null.
  template <class H, class Fn>
  static GameObject* ExecuteHierarchy(GameObject* object, Fn&& call);

 private:
  void Press(PointerEventData& data);
  void Release(PointerEventData& data);
  void Move(PointerEventData& data, Vector2 position);
  void Dispatch(const InputEvent& event);
  static void Report(const std::exception& e);

  std::vector<InputEvent> _queue;
  std::map<int, PointerEventData> _pointers;
  Handle<GameObject> _selected;
  int _dragThreshold = 10;
};

template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* object) {
  for (Transform* t = object != nullptr ? &object->GetTransform() : nullptr; t != nullptr; t = t->Parent()) {
    for (Component* c : t->GetGameObject().GetComponents<Component>()) {
      if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c) != nullptr) return &t->GetGameObject();
    }
  }
  return nullptr;
}

template <class H, class Fn>
bool EventSystem::Execute(GameObject* object, Fn&& call) {
  if (object == nullptr) return false;
  bool any = false;
  for (Component* c : object->GetComponents<Component>()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (H* handler = dynamic_cast<H*>(c)) {
      any = true;
      try {
        call(*handler);
      } catch (const std::exception& e) {
        Report(e);
      }
    }
  }
  return any;
}

template <class H, class Fn>
GameObject* EventSystem::ExecuteHierarchy(GameObject* object, Fn&& call) {
  GameObject* target = GetEventHandler<H>(object);
  if (target != nullptr) Execute<H>(target, call);
  return target;
}

}  // namespace eng
