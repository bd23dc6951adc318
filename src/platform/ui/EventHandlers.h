#pragma once

#include <string>

#include "platform/engine/Handle.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Canvas.h"

namespace eng {

class GameObject;

enum class PointerButton { Left, Right, Middle };

// One pointer's state, passed to every handler of its events. Positions are screen pixels from
// the bottom left. During the click and drop that end a drag, `dragging` still reads true.
struct PointerEventData {
  int pointerId = -1;  // -1 the mouse, 0.. the fingers
  PointerButton button = PointerButton::Left;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Handle<GameObject> pointerPress;
  Handle<GameObject> rawPointerPress;
  Handle<GameObject> pointerDrag;
  Handle<GameObject> pointerClick;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0.0;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& data) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& data) = 0;
};
// Focus for keyboard and text input (input fields).
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
  virtual void OnDeselect() = 0;
};
class IKeyboardHandler {
 public:
  virtual ~IKeyboardHandler() = default;
  // SDL key code and modifier bits.
  virtual void OnKeyDown(int key, int modifiers) = 0;
  // Committed text (UTF-8), and the composition of an input method (Hangul while typing).
  virtual void OnTextInput(const std::string& text) = 0;
  virtual void OnTextEditing(const std::string& composition, int cursor) = 0;
};

}  // namespace eng
