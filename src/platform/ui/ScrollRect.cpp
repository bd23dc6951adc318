/*
 * Scrolls a content rectangle inside a viewport by rewriting the content's anchored position.
 * Pointer and wheel handlers propose a position, CalculateOffset measures in viewport space how
 * far that would leave a gap at an edge, and SetContentPosition writes the result. LateUpdate then
 * runs the spring and the glide, samples velocity during a drag, and raises onValueChanged by
 * comparing with the position of the frame before, so setters and handlers raise nothing
 * themselves.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/gfx/Camera.h"
#include "platform/ui/Canvas.h"

namespace eng {

namespace {
// Damps an overshoot so that it grows ever slower and stays below the view size, keeping its sign.
// With a view of 100 and an overshoot of 50: 50 * 0.55 / 100 = 0.275, and (1 - 1 / 1.275) * 100 is
// about 21.6.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* v = _viewport.Get()) return v;
  return GetComponent<RectTransform>();
}

// Null, which RectTransform reads as an overlay canvas, unless the nearest canvas is in world
// space.
const Camera* ScrollRect::EventCamera() const {
  const Canvas* canvas = GetComponentInParent<Canvas>();
  return canvas != nullptr && canvas->GetRenderMode() == Canvas::RenderMode::WorldSpace ? Camera::Main() : nullptr;
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  const RectTransform* view = Viewport();
  if (view == nullptr) return {};
  const Rect r = view->GetRect();
  return {r.min(), r.max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  const RectTransform* content = _content.Get();
  const RectTransform* view = Viewport();
  if (content == nullptr || view == nullptr) return {};
  // Starts inside out so the first corner sets both ends; taking all four corners gives an upright
  // box even for rotated content.
  Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  for (const Vector3& corner : content->GetWorldCorners()) {
    const Vector3 p = view->GetTransform().InverseTransformPoint(corner);
    b.min = Vector2::Min(b.min, Vector2(p.x, p.y));
    b.max = Vector2::Max(b.max, Vector2(p.x, p.y));
  }
  // Content smaller than the view behaves as if it filled the view around its pivot.
  const Bounds v = ViewBounds();
  const Vector2 pivot = content->Pivot();
  for (int axis = 0; axis < 2; ++axis) {
    // A view of 100 and content of 60 leave 40: pivot 0.5 adds 20 on each side, pivot 1 adds all
    // 40 below the minimum. Without this, small content would always show a gap and be pulled to
    // an edge.
    const float excess = At(v.size(), axis) - At(b.size(), axis);
    if (excess > 0.0f) {
      At(b.min, axis) -= excess * At(pivot, axis);
      At(b.max, axis) += excess * (1.0f - At(pivot, axis));
    }
  }
  return b;
}

// Returns the correction that closes the gap left after moving the content by delta, zero on a
// disabled axis. View 0..100, content -50..150 and delta 70 give a minimum of 20, so the offset is
// -20. Content bounds are never smaller than the view, so both edges cannot gap at once.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (_movementType == MovementType::Unrestricted) return offset;
  const Bounds v = ViewBounds();
  const Bounds c = ContentBounds();
  for (int axis = 0; axis < 2; ++axis) {
    if (axis == 0 ? !_horizontal : !_vertical) continue;
    const float min = At(c.min, axis) + At(delta, axis);
    const float max = At(c.max, axis) + At(delta, axis);
    if (min > At(v.min, axis) + 0.001f) At(offset, axis) = At(v.min, axis) - min;
    else if (max < At(v.max, axis) - 0.001f) At(offset, axis) = At(v.max, axis) - max;
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
  RectTransform* content = _content.Get();
  if (content == nullptr) return;
  const Vector2 current = content->AnchoredPosition();
  // A disabled axis keeps its current value, whatever the caller computed.
  if (!_horizontal) position.x = current.x;
  if (!_vertical) position.y = current.y;
  if (!(position == current)) content->SetAnchoredPosition(position);
}

float ScrollRect::HorizontalNormalizedPosition() const {
  const Bounds v = ViewBounds();
  const Bounds c = ContentBounds();
  const float hidden = c.size().x - v.size().x;
  // Nothing is hidden, so the division is avoided and the answer is one end or the other.
  if (hidden <= 0.001f) return v.min.x > c.min.x ? 1.0f : 0.0f;
  return (v.min.x - c.min.x) / hidden;
}

float ScrollRect::VerticalNormalizedPosition() const {
  const Bounds v = ViewBounds();
  const Bounds c = ContentBounds();
  const float hidden = c.size().y - v.size().y;
  if (hidden <= 0.001f) return v.min.y > c.min.y ? 1.0f : 0.0f;
  return (v.min.y - c.min.y) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
  SetNormalized(0, v.x);
  SetNormalized(1, v.y);
}

void ScrollRect::SetNormalized(int axis, float value) {
  RectTransform* content = _content.Get();
  if (content == nullptr || !std::isfinite(value)) return;
  const Bounds v = ViewBounds();
  const Bounds c = ContentBounds();
  const float hidden = At(c.size(), axis) - At(v.size(), axis);
  const float targetMin = At(v.min, axis) - value * hidden;
  const float delta = targetMin - At(c.min, axis);
  if (std::fabs(delta) < 0.001f) return;
  Vector2 position = content->AnchoredPosition();
  At(position, axis) += delta;
  content->SetAnchoredPosition(position);
  _velocity = {};
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
  if (data.button == PointerButton::Left) _velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  RectTransform* view = Viewport();
  if (data.button != PointerButton::Left || view == nullptr || _content.Get() == nullptr) return;
  if (!view->ScreenPointToLocal(data.position, EventCamera(), _pointerStart)) return;
  // OnDrag works from these two starting points, so rounding and edge corrections do not add up
  // over a drag.
  _contentStart = _content->AnchoredPosition();
  _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  RectTransform* view = Viewport();
  if (!_dragging || data.button != PointerButton::Left || view == nullptr || _content.Get() == nullptr) return;
  Vector2 local;
  if (!view->ScreenPointToLocal(data.position, EventCamera(), local)) return;
  Vector2 position = _contentStart + (local - _pointerStart);
  const Vector2 offset = CalculateOffset(position - _content->AnchoredPosition());
  // This lands exactly on the edge. Elastic then subtracts the damped offset, which has the
  // opposite sign to the overshoot, and so lets part of it back out.
  position = position + offset;
  if (_movementType == MovementType::Elastic) {
    const Bounds v = ViewBounds();
    if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, v.size().x);
    if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, v.size().y);
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (data.button == PointerButton::Left) _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
  RectTransform* content = _content.Get();
  if (content == nullptr) return;
  Vector2 delta = data.scrollDelta;
  delta.y = -delta.y;  // wheel up moves the content down, showing what is above
  // With a single scroll axis, the stronger wheel direction drives it, so a plain vertical wheel
  // also scrolls a horizontal list.
  if (_vertical && !_horizontal && std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
  if (_horizontal && !_vertical && std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
  Vector2 position = content->AnchoredPosition() + delta * (_scrollSensitivity * 40.0f);
  // Elastic is held at the edges here as well; the wheel does not overshoot.
  if (_movementType == MovementType::Clamped || _movementType == MovementType::Elastic) {
    position = position + CalculateOffset(position - content->AnchoredPosition());
  }
  _velocity = {};
  SetContentPosition(position);
}

void ScrollRect::OnDisable() {
  _dragging = false;
  _velocity = {};
  // The first frame after enabling again then only records a position, with no event for moves
  // made meanwhile.
  _hasPrevious = false;
}

void ScrollRect::LateUpdate() {
  RectTransform* content = _content.Get();
  if (content == nullptr) return;
  const float dt = Time::UnscaledDeltaTime();
  const Vector2 offset = CalculateOffset({});
  if (!_dragging && dt > 0.0f && (!(offset == Vector2()) || !(_velocity == Vector2()))) {
    Vector2 position = content->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      // The spring works even with inertia off, and takes over from the glide on an axis that is
      // out of bounds.
      if (_movementType == MovementType::Elastic && At(offset, axis) != 0.0f) {
        float speed = At(_velocity, axis);
        At(position, axis) = Mathf::SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed,
                                               _elasticity, dt);
        if (std::fabs(speed) < 1.0f) speed = 0.0f;
        At(_velocity, axis) = speed;
      } else if (_inertia) {
        // The rate is the share of speed left after one second, independent of frame rate: 1000 at
        // 0.135 becomes 135.
        At(_velocity, axis) *= std::pow(_decelerationRate, dt);
        if (std::fabs(At(_velocity, axis)) < 1.0f) At(_velocity, axis) = 0.0f;
        At(position, axis) += At(_velocity, axis) * dt;
      } else {
        At(_velocity, axis) = 0.0f;
      }
    }
    if (_movementType == MovementType::Clamped) position = position + CalculateOffset(position - content->AnchoredPosition());
    SetContentPosition(position);
  }
  const Vector2 now = content->AnchoredPosition();
  if (_dragging && _inertia && dt > 0.0f && _hasPrevious) {
    const Vector2 v = (now - _previousPosition) / dt;
    // Blends towards the measured speed, a fifth of the way at dt 0.02, so one uneven frame does
    // not decide the glide after release.
    _velocity = Vector2::Lerp(_velocity, v, dt * 10.0f);
  }
  if (_hasPrevious && !(now == _previousPosition)) onValueChanged.Invoke(NormalizedPosition());
  _previousPosition = now;
  _hasPrevious = true;
}

}  // namespace eng
