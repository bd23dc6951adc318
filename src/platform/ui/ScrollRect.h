/*
 * Declares the scroll view's settings, its pointer handlers and the state carried between frames.
 * A drag is bracketed by OnBeginDrag and OnEndDrag through the dragging flag, and the velocity
 * gathered in between is what LateUpdate spends afterwards. The setters only store values, so a
 * changed setting takes effect at the next event or LateUpdate.
 */
#pragma once

#include "platform/engine/Handle.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEvent.h"

namespace eng {

// A scroll view: dragging (or the wheel) moves `content` inside `viewport` (its own rectangle when
// unset; put a RectMask on it to clip). Clamped stops at the edges; Elastic lets the content
// overshoot against a spring and brings it back. With inertia the content glides on after a
// release. Normalized positions run 0..1: horizontally from the left, vertically from the bottom
// (1 is the top).
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  // Unrestricted makes the edge correction zero, so content can be moved out of view entirely.
  enum class MovementType { Unrestricted, Elastic, Clamped };

  // Carries the normalized position, at most once per LateUpdate, and also for moves made from
  // outside this class.
  UIEvent<Vector2> onValueChanged;

  RectTransform* Content() const { return _content.Get(); }
  void SetContent(RectTransform* content) { _content = content; }
  RectTransform* Viewport() const;
  void SetViewport(RectTransform* viewport) { _viewport = viewport; }
  bool Horizontal() const { return _horizontal; }
  void SetHorizontal(bool on) { _horizontal = on; }
  bool Vertical() const { return _vertical; }
  void SetVertical(bool on) { _vertical = on; }
  MovementType GetMovementType() const { return _movementType; }
  void SetMovementType(MovementType type) { _movementType = type; }
  float Elasticity() const { return _elasticity; }
  // Smoothing time of the spring; smaller values bring the content back faster.
  void SetElasticity(float seconds) { _elasticity = seconds; }
  bool Inertia() const { return _inertia; }
  void SetInertia(bool on) { _inertia = on; }
  float DecelerationRate() const { return _decelerationRate; }
  // Raised to the power of the frame time, so 1 never slows down and 0 stops at once.
  void SetDecelerationRate(float rate) { _decelerationRate = rate; }
  float ScrollSensitivity() const { return _scrollSensitivity; }
  void SetScrollSensitivity(float s) { _scrollSensitivity = s; }
  Vector2 Velocity() const { return _velocity; }
  // Canvas-style units per second in anchored position. It has an effect only with inertia on or
  // while the Elastic spring is pulling, and LateUpdate blends it away during a drag.
  void SetVelocity(Vector2 v) { _velocity = v; }
  void StopMovement() { _velocity = {}; }
  bool IsDragging() const { return _dragging; }

  Vector2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vector2 v);
  float HorizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  // An axis-aligned box in the viewport's local space, so view and content can be compared
  // directly; the default is empty at the origin.
  struct Bounds {
    Vector2 min;
    Vector2 max;
    Vector2 size() const { return max - min; }
  };
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentPosition(Vector2 position);
  // Axis 0 is horizontal, any other value vertical.
  void SetNormalized(int axis, float value);
  const Camera* EventCamera() const;

  Handle<RectTransform> _content;
  Handle<RectTransform> _viewport;
  bool _horizontal = true;
  bool _vertical = true;
  MovementType _movementType = MovementType::Elastic;
  float _elasticity = 0.1f;
  bool _inertia = true;
  float _decelerationRate = 0.135f;
  float _scrollSensitivity = 1.0f;
  Vector2 _velocity;
  bool _dragging = false;
  // Pointer in viewport space and content position when the drag began; meaningful only while
  // dragging.
  Vector2 _pointerStart;
  Vector2 _contentStart;
  Vector2 _previousPosition;
  // False until LateUpdate has stored a position; before that there is nothing to derive a speed
  // or a change from.
  bool _hasPrevious = false;
};

}  // namespace eng
