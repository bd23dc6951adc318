#include "app/ui/UIKeepClear.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace {

// The pieces now enabled, in the order they came; a few dozen in a busy lobby.
std::vector<UIKeepClear*>& Live() {
  static std::vector<UIKeepClear*> live;
  return live;
}

// Between a moved piece and the edge it was moved against: more than the rounding of a layout.
constexpr float Clearance = 2.0f;

bool Within(const eng::Rect& inner, const eng::Rect& outer) {
  return inner.xMin() >= outer.xMin() && inner.yMin() >= outer.yMin() && inner.xMax() <= outer.xMax() &&
         inner.yMax() <= outer.yMax();
}

eng::Rect Moved(const eng::Rect& r, eng::Vector2 by) { return {r.x + by.x, r.y + by.y, r.width, r.height}; }

}  // namespace

void UIKeepClear::OnEnable() {
  auto& live = Live();
  if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
}

void UIKeepClear::OnDisable() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

eng::Rect UIKeepClear::OnScreen(const eng::GameObject& object) {
  const auto* rect = object.GetComponent<eng::RectTransform>();
  if (rect == nullptr) return {};
  const auto corners = rect->GetWorldCorners();
  return eng::Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
}

eng::Rect UIKeepClear::Area() const {
  if (!byChildren) return OnScreen(GetGameObject());
  bool any = false;
  eng::Rect all;
  const eng::Transform& t = GetTransform();
  for (std::size_t i = 0; i < t.ChildCount(); ++i) {
    const eng::GameObject& child = t.GetChild(i).GetGameObject();
    if (!child.ActiveInHierarchy()) continue;
    const eng::Rect part = OnScreen(child);
    if (part.width <= 0.0f || part.height <= 0.0f) continue;
    all = any ? eng::Rect::MinMaxRect(std::min(all.xMin(), part.xMin()), std::min(all.yMin(), part.yMin()),
                                      std::max(all.xMax(), part.xMax()), std::max(all.yMax(), part.yMax()))
              : part;
    any = true;
  }
  return all;
}

std::vector<eng::Rect> UIKeepClear::Areas(const eng::GameObject* except, bool fixedOnly) {
  std::vector<eng::Rect> areas;
  for (const UIKeepClear* piece : Live()) {
    if (&piece->GetGameObject() == except || (fixedOnly && piece->transient)) continue;
    if (!piece->GetGameObject().ActiveInHierarchy()) continue;
    const eng::Rect area = piece->Area();
    if (area.width > 0.0f && area.height > 0.0f) areas.push_back(area);
  }
  return areas;
}

eng::Vector2 UIKeepClear::Away(const eng::Rect& piece, const std::vector<eng::Rect>& areas, const eng::Rect& bounds) {
  const auto clear = [&](eng::Vector2 by) {
    const eng::Rect at = Moved(piece, by);
    if (!Within(at, bounds)) return false;
    return std::none_of(areas.begin(), areas.end(), [&](const eng::Rect& area) { return at.Overlaps(area); });
  };
  if (std::none_of(areas.begin(), areas.end(), [&](const eng::Rect& area) { return piece.Overlaps(area); })) return {};
  // Every place that lies against the edges of the areas, sideways, up or down or both: the
  // nearest that crosses none of them wins, so a piece between two others slips past both.
  std::vector<float> xs{0.0f};
  std::vector<float> ys{0.0f};
  for (const eng::Rect& area : areas) {
    xs.push_back(area.xMin() - piece.xMax() - Clearance);
    xs.push_back(area.xMax() - piece.xMin() + Clearance);
    ys.push_back(area.yMin() - piece.yMax() - Clearance);
    ys.push_back(area.yMax() - piece.yMin() + Clearance);
  }
  bool found = false;
  eng::Vector2 best{};
  for (const float x : xs) {
    for (const float y : ys) {
      if (found && std::hypot(x, y) >= std::hypot(best.x, best.y)) continue;
      if (clear({x, y})) {
        best = {x, y};
        found = true;
      }
    }
  }
  return best;
}
