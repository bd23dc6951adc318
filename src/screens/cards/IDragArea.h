#pragma once

namespace eng {
class RectTransform;
struct PointerEventData;
}  // namespace eng

// Takes over a card tile's taps and drags (a deck editor dragging cards into slots). Each call
// passes the tile's rectangle and the pointer event.
class IDragArea {
 public:
  virtual ~IDragArea() = default;
  virtual void OnPointerClick(eng::RectTransform& rect, eng::PointerEventData& data) = 0;
  virtual void OnBeginDrag(eng::RectTransform& rect, eng::PointerEventData& data) = 0;
  virtual void OnDrag(eng::RectTransform& rect, eng::PointerEventData& data) = 0;
  virtual void OnEndDrag(eng::RectTransform& rect, eng::PointerEventData& data) = 0;
};
