#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/gfx/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace eng {

class Camera;

// A UI object's rectangle relative to its parent's: anchors (0..1 of the parent's rectangle), a
// pivot (0..1 of its own), the anchored position (pivot from the anchor reference point) and the
// size delta (size beyond the anchors' span). It keeps the object's Transform local position in
// step: setting one moves the other, and a parent that changes size moves the children at the
// next layout (or on the next read through this class).
class RectTransform : public Component {
 public:
  enum class Axis { Horizontal, Vertical };
  enum class Edge { Left, Right, Top, Bottom };

  Vector2 AnchorMin() const { return _anchorMin; }
  void SetAnchorMin(Vector2 v);
  Vector2 AnchorMax() const { return _anchorMax; }
  void SetAnchorMax(Vector2 v);
  Vector2 Pivot() const { return _pivot; }
  void SetPivot(Vector2 v);
  Vector2 SizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vector2 v);
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 v);
  // Anchors, pivot, position and size at once.
  void Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta);
  // Stretches over the whole parent.
  void Stretch();

  // The rectangle in its own local space: the pivot at the origin.
  Rect GetRect() const;
  Vector2 Size() const { return GetRect().size(); }
  // Bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;

  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to that parent edge and places the rectangle `inset` from it with `size`.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  RectTransform* ParentRect() const;

  // The screen point (pixels from the bottom left) on this rectangle's plane, in its local space;
  // none when the plane is edge-on. Camera null for an overlay canvas.
  bool ScreenPointToLocal(Vector2 screen, const Camera* camera, Vector2& local) const;
  bool ContainsScreenPoint(Vector2 screen, const Camera* camera) const;

  // Writes the transform's local position from the anchored position for the parent's current
  // size (picking up a local position someone set meanwhile). The layout pass calls it top-down.
  void ApplyLayout();
  // Bumped by every change of any rectangle; caches compare against it.
  static std::uint64_t Version() { return s_version; }

 private:
  Vector2 AnchorReference() const;
  void Sync() const;
  void Write();
  static void Touch() { ++s_version; }

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _sizeDelta{100.0f, 100.0f};
  mutable Vector2 _anchoredPosition{};
  mutable Vector3 _written{};
  mutable bool _synced = false;
  mutable Rect _cachedRect;
  mutable std::uint64_t _cachedVersion = 0;
  mutable const RectTransform* _cachedParent = nullptr;

  static inline std::uint64_t s_version = 1;
};

}  // namespace eng
