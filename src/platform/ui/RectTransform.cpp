/*
 * Resolves anchors, pivot, size delta and anchored position into a rectangle and a local position,
 * and maps screen points into that rectangle's space. Sizes come down from the parent: GetRect
 * asks it recursively and caches the result under the shared s_version. Position is held twice, as
 * the anchored position here and as the Transform's local position, and Sync and Write keep the
 * two in step. A setter must therefore call Sync, change its fields, and then call Write.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/gfx/Camera.h"

namespace eng {

namespace {
bool SameXY(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y; }
}  // namespace

RectTransform* RectTransform::ParentRect() const {
  Transform* parent = GetTransform().Parent();
  return parent != nullptr ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::GetRect() const {
  const RectTransform* parent = ParentRect();
  // The parent is compared as well, so moving the object under another parent does not return the
  // old rectangle.
  if (_cachedVersion == s_version && _cachedParent == parent) return _cachedRect;
  Vector2 size = _sizeDelta;
  if (parent != nullptr) {
    const Vector2 p = parent->GetRect().size();
    // Anchors that are apart add their share of the parent's size. Parent width 400, anchors 0 to
    // 1, size delta -20: the width is 380, and with pivot 0.5 it runs from -190 to 190.
    size = size + Vector2::Scale(p, _anchorMax - _anchorMin);
  }
  _cachedRect = Rect(-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y);
  _cachedVersion = s_version;
  _cachedParent = parent;
  return _cachedRect;
}

// The point in the parent's space that the anchored position is measured from, chosen between the
// anchors by the pivot. Parent from -200 to 200, anchors 0.25 to 0.75, pivot 0: the point is at
// -100. Without a parent rectangle it is zero.
Vector2 RectTransform::AnchorReference() const {
  const RectTransform* parent = ParentRect();
  if (parent == nullptr) return {};
  const Rect p = parent->GetRect();
  const Vector2 a = _anchorMin + Vector2::Scale(_anchorMax - _anchorMin, _pivot);
  return p.min() + Vector2::Scale(p.size(), a);
}

void RectTransform::Sync() const {
  const Vector3 local = GetTransform().LocalPosition();
  // A local position that differs from _written was set directly on the Transform, so the anchored
  // position is derived from it again. A resized parent does not trigger this, and the following
  // Write moves the child to keep its anchored position.
  if (!_synced || !SameXY(local, _written)) {
    _anchoredPosition = Vector2(local.x, local.y) - AnchorReference();
    _written = local;
    _synced = true;
  }
}

void RectTransform::Write() {
  const Vector2 ref = AnchorReference();
  // Starting from the current local position preserves z, which anchors do not govern.
  Vector3 local = GetTransform().LocalPosition();
  local.x = _anchoredPosition.x + ref.x;
  local.y = _anchoredPosition.y + ref.y;
  if (!SameXY(local, GetTransform().LocalPosition())) GetTransform().SetLocalPosition(local);
  _written = local;
  _synced = true;
}

void RectTransform::ApplyLayout() {
  // Without Sync first, Write would undo a move made directly on the Transform.
  Sync();
  Write();
}

Vector2 RectTransform::AnchoredPosition() const {
  Sync();
  return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  Sync();
  _anchoredPosition = v;
  Write();
  Touch();
}

void RectTransform::SetAnchorMin(Vector2 v) {
  // Sync has to see the old anchors, because AnchorReference changes with them. The anchored
  // position is then kept, so the object itself moves to suit the new anchors.
  Sync();
  _anchorMin = v;
  Touch();
  Write();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  Sync();
  _anchorMax = v;
  Touch();
  Write();
}

void RectTransform::SetPivot(Vector2 v) {
  Sync();
  _pivot = v;
  Touch();
  Write();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  Sync();
  _sizeDelta = v;
  Touch();
  Write();
}

void RectTransform::Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta) {
  Sync();
  _anchorMin = anchorMin;
  _anchorMax = anchorMax;
  _pivot = pivot;
  _sizeDelta = sizeDelta;
  _anchoredPosition = anchoredPosition;
  Touch();
  Write();
}

void RectTransform::Stretch() { Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {}); }

// Corner order is bottom left, top left, top right, bottom right.
std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = GetRect();
  return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMax(), 0.0f),
          Vector3(r.xMax(), r.yMin(), 0.0f)};
}

// Although const, this can move the Transforms of this object and the parent rectangles above it.
std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  // Bring this branch's local positions up to date with its parents' sizes, root first.
  std::vector<RectTransform*> chain;
  for (RectTransform* r = const_cast<RectTransform*>(this); r != nullptr; r = r->ParentRect()) chain.push_back(r);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ApplyLayout();
  auto corners = GetLocalCorners();
  const Transform& t = GetTransform();
  for (Vector3& c : corners) c = t.TransformPoint(c);
  return corners;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = axis == Axis::Horizontal ? 0 : 1;
  Vector2 parentSize{};
  if (const RectTransform* parent = ParentRect()) parentSize = parent->GetRect().size();
  Vector2 delta = _sizeDelta;
  // Solves the GetRect size formula for the delta: a width of 250 under a parent of 400 with
  // anchors 0 to 0.5 needs 250 - 200 = 50.
  if (i == 0) delta.x = size - parentSize.x * (_anchorMax.x - _anchorMin.x);
  else delta.y = size - parentSize.y * (_anchorMax.y - _anchorMin.y);
  SetSizeDelta(delta);
}

// Both anchors collapse onto the chosen edge, so the size delta becomes the size itself. Insets
// count inward, hence the negative sign at the right and top: top edge, inset 10, size 50, pivot
// 0.5 puts the anchored y at -35. The other axis is unchanged.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const bool horizontal = edge == Edge::Left || edge == Edge::Right;
  const bool end = edge == Edge::Right || edge == Edge::Top;
  Sync();
  Vector2 amin = _anchorMin;
  Vector2 amax = _anchorMax;
  Vector2 pos = _anchoredPosition;
  Vector2 delta = _sizeDelta;
  const float anchor = end ? 1.0f : 0.0f;
  const float sign = end ? -1.0f : 1.0f;
  if (horizontal) {
    amin.x = amax.x = anchor;
    delta.x = size;
    pos.x = sign * (inset + size * (end ? 1.0f - _pivot.x : _pivot.x));
  } else {
    amin.y = amax.y = anchor;
    delta.y = size;
    pos.y = sign * (inset + size * (end ? 1.0f - _pivot.y : _pivot.y));
  }
  Set(amin, amax, _pivot, pos, delta);
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, const Camera* camera, Vector2& local) const {
  const auto corners = GetWorldCorners();
  const Transform& t = GetTransform();
  // Without a camera, screen coordinates are taken as world coordinates at the depth of the first
  // corner.
  if (camera == nullptr) {
    const Vector3 p = t.InverseTransformPoint(Vector3(screen.x, screen.y, corners[0].z));
    local = {p.x, p.y};
    return std::isfinite(p.x) && std::isfinite(p.y);
  }
  // An orthographic ray straight down the camera's forward axis meets the rectangle's plane.
  const Vector3 origin = camera->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0.0f));
  const Vector3 dir = camera->GetTransform().Rotation() * Vector3(0.0f, 0.0f, 1.0f);
  const Vector3 normal = t.Rotation() * Vector3(0.0f, 0.0f, 1.0f);
  const float denom = Vector3::Dot(dir, normal);
  // A ray parallel to the plane never meets it; local is then left unset.
  if (std::fabs(denom) < 1e-6f) return false;
  const float d = Vector3::Dot(t.Position() - origin, normal) / denom;
  const Vector3 p = t.InverseTransformPoint(origin + dir * d);
  local = {p.x, p.y};
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen, const Camera* camera) const {
  Vector2 local;
  if (!ScreenPointToLocal(screen, camera, local)) return false;
  const Rect r = GetRect();
  // Edges are inclusive, so a point on a shared border lies in both neighbours.
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace eng
