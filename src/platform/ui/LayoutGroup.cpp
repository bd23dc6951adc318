/*
 * Measures and places the children of rows, columns and grids, and resizes objects to fit their
 * content. Measuring goes upward: MinSize and PreferredSize gather child sizes, and a controlled
 * child that is itself a group is measured the same way through LayoutUtility. Placing goes
 * downward: SetLayout divides the group's current rectangle among the children, so the group's own
 * size on an axis must be settled before SetLayout runs for it. Positions are insets from the left
 * or top edge, so they grow rightward and downward.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace eng {

using Axis = RectTransform::Axis;

namespace {
float Along(Vector2 v, Axis axis) { return axis == Axis::Horizontal ? v.x : v.y; }
}  // namespace

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
  std::vector<RectTransform*> children;
  const Transform& t = GetTransform();
  for (std::size_t i = 0; i < t.ChildCount(); ++i) {
    GameObject& child = t.GetChild(i).GetGameObject();
    // Measuring and placing both use this list, so a skipped child takes neither room nor spacing.
    // Sibling order is layout order.
    if (!child.ActiveInHierarchy() || LayoutUtility::IsIgnored(child)) continue;
    if (RectTransform* rect = child.GetComponent<RectTransform>()) children.push_back(rect);
  }
  return children;
}

float LayoutGroup::PaddingAlong(Axis axis) const {
  return axis == Axis::Horizontal ? _padding.left + _padding.right : _padding.top + _padding.bottom;
}

float LayoutGroup::PaddingStart(Axis axis) const { return axis == Axis::Horizontal ? _padding.left : _padding.top; }

float LayoutGroup::AlignmentFactor(Axis axis) const {
  return axis == Axis::Horizontal ? HorizontalFactor(_childAlignment) : VerticalFactor(_childAlignment);
}

// Overwrites the child's anchors on this axis, pinning both to the left or top edge; position is
// the distance from there to the child's near edge.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, Axis axis, float position, float size) {
  child.SetInsetAndSizeFromParentEdge(axis == Axis::Horizontal ? RectTransform::Edge::Left : RectTransform::Edge::Top,
                                      position, size);
}

bool HorizontalOrVerticalLayoutGroup::Controls(Axis axis) const {
  return axis == Axis::Horizontal ? _controlWidth : _controlHeight;
}

bool HorizontalOrVerticalLayoutGroup::Expands(Axis axis) const {
  return axis == Axis::Horizontal ? _expandWidth : _expandHeight;
}

// A child the group does not control reports its current size as both minimum and preferred. Its
// flexible value then only marks a claim on free space, which SetLayout turns into a gap, not into
// size.
HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, Axis axis) const {
  if (!Controls(axis)) {
    const float size = Along(child.Size(), axis);
    return {size, size, Expands(axis) ? 1.0f : 0.0f};
  }
  const GameObject& go = child.GetGameObject();
  float flexible = LayoutUtility::GetFlexibleSize(go, axis);
  // Forced expansion gives a weight of at least 1; a child that asks for 3 keeps 3.
  if (Expands(axis)) flexible = std::max(flexible, 1.0f);
  return {LayoutUtility::GetMinSize(go, axis), LayoutUtility::GetPreferredSize(go, axis), flexible};
}

float HorizontalOrVerticalLayoutGroup::Total(Axis axis, bool preferred) const {
  // The main axis is the one the children are lined up on, vertical for a column. Sizes add up
  // along it, while across it the largest child decides. Children of 30, 40 and 50 with spacing 10
  // total 140 along and 50 across, before padding.
  const bool main = (axis == Axis::Vertical) == _vertical;
  const auto children = RectChildren();
  float total = 0.0f;
  for (RectTransform* child : children) {
    const Sizes s = ChildSizes(*child, axis);
    const float v = preferred ? s.preferred : s.min;
    total = main ? total + v : std::max(total, v);
  }
  if (main && children.size() > 1) total += _spacing * static_cast<float>(children.size() - 1);
  return total + PaddingAlong(axis);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(Axis axis) {
  const auto children = RectChildren();
  if (children.empty()) return;
  const RectTransform* own = GetComponent<RectTransform>();
  if (own == nullptr) return;
  const float available = Along(own->Size(), axis) - PaddingAlong(axis);
  const bool main = (axis == Axis::Vertical) == _vertical;
  // Share of the leftover space that goes before the content: 0 packs it at the start edge, 0.5
  // centres it, 1 packs it at the far edge.
  const float factor = AlignmentFactor(axis);

  if (!main) {
    for (RectTransform* child : children) {
      const Sizes s = ChildSizes(*child, axis);
      float size = Along(child->Size(), axis);
      // A flexible child fills the space but keeps its minimum; another stays between minimum and
      // preferred. With 20 and 80, an available 50 gives 50, 200 gives 80, and 10 gives 20, which
      // overflows.
      if (Controls(axis)) size = s.flexible > 0.0f ? std::max(available, s.min) : std::clamp(available, s.min, s.preferred);
      SetChildAlongAxis(*child, axis, PaddingStart(axis) + (available - size) * factor, size);
    }
    return;
  }

  std::vector<Sizes> sizes;
  float totalMin = 0.0f, totalPreferred = 0.0f, totalFlexible = 0.0f;
  for (RectTransform* child : children) {
    sizes.push_back(ChildSizes(*child, axis));
    totalMin += sizes.back().min;
    totalPreferred += sizes.back().preferred;
    totalFlexible += sizes.back().flexible;
  }
  const float spacing = _spacing * static_cast<float>(children.size() - 1);
  const float room = available - spacing;
  std::vector<float> result(children.size());
  float used = 0.0f;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const Sizes& s = sizes[i];
    float size;
    if (room >= totalPreferred) {
      // Everyone gets the preferred size and the surplus is split by weight. Room 300, preferred
      // 50 and 100, weights 1 and 2: the surplus of 150 makes them 100 and 200.
      size = s.preferred + (totalFlexible > 0.0f ? (room - totalPreferred) * s.flexible / totalFlexible : 0.0f);
    } else {
      const float span = totalPreferred - totalMin;
      // Too little room shrinks all children by the same fraction of their range. Minimums 20 and
      // 40, preferred 60 and 120, room 120: t is 0.5 and the sizes are 40 and 80. Below the total
      // minimum t stays 0 and the children overflow.
      const float t = span > 0.0f ? std::clamp((room - totalMin) / span, 0.0f, 1.0f) : 0.0f;
      size = s.min + (s.preferred - s.min) * t;
    }
    result[i] = size;
    used += size;
  }
  // Children that keep their own size still take their share of the free space as a gap.
  float position = PaddingStart(axis);
  float gap = 0.0f;
  if (!Controls(axis)) {
    const float own = totalPreferred;
    if (totalFlexible > 0.0f && room > own) {
      // Half of each gap goes before its child and half after. Two children of 50 in a room of 200
      // get gaps of 50 and start at 25 and 125, without padding or spacing.
      gap = (room - own) / static_cast<float>(children.size());
    } else if (room > own) {
      position += (room - own) * factor;
    }
  } else if (used < room) {
    // Reached when no child is flexible; otherwise the surplus has already gone into the sizes.
    // Content that overflows stays at the start edge whatever the alignment.
    position += (room - used) * factor;
  }
  for (std::size_t i = 0; i < children.size(); ++i) {
    const float size = Controls(axis) ? result[i] : sizes[i].preferred;
    SetChildAlongAxis(*children[i], axis, position + gap * 0.5f, size);
    position += size + gap + _spacing;
  }
}

void GridLayoutGroup::Grid(int count, int& columns, int& rows) const {
  // An empty grid counts as one cell, which keeps the divisions below away from zero.
  count = std::max(count, 1);
  const RectTransform* own = GetComponent<RectTransform>();
  const float width = own != nullptr ? own->Size().x : 0.0f;
  switch (_constraint) {
    case Constraint::FixedColumnCount:
      columns = _constraintCount;
      // Division rounded up: 7 children in 3 columns need 3 rows.
      rows = (count + columns - 1) / columns;
      break;
    case Constraint::FixedRowCount:
      rows = _constraintCount;
      columns = (count + rows - 1) / rows;
      break;
    case Constraint::Flexible: {
      const float step = _cellSize.x + _spacing.x;
      // The last column needs no spacing after it, so one spacing is added before dividing by the
      // step. Width 320, cells of 100, spacing 10: 330 / 110 gives 3 columns. The 0.001 keeps
      // rounding error from losing a column that fits exactly.
      const float inner = width - Padding().left - Padding().right + _spacing.x;
      columns = step > 0.0f ? std::max(1, static_cast<int>(std::floor(inner / step + 0.001f))) : 1;
      columns = std::min(columns, count);
      rows = (count + columns - 1) / columns;
      break;
    }
  }
  // Filling column by column takes the row count from the height instead and replaces both results
  // above. Axis here is the grid's own enum, which hides the alias at the top.
  if (_startAxis == Axis::Vertical && _constraint == Constraint::Flexible) {
    const RectTransform* self = own;
    const float height = self != nullptr ? self->Size().y : 0.0f;
    const float step = _cellSize.y + _spacing.y;
    const float inner = height - Padding().top - Padding().bottom + _spacing.y;
    rows = step > 0.0f ? std::clamp(static_cast<int>(std::floor(inner / step + 0.001f)), 1, count) : 1;
    columns = (count + rows - 1) / rows;
  }
}

float GridLayoutGroup::PreferredSize(RectTransform::Axis axis) const {
  const int n = static_cast<int>(RectChildren().size());
  int columns = 1, rows = 1;
  if (axis == RectTransform::Axis::Horizontal) {
    switch (_constraint) {
      case Constraint::FixedColumnCount: columns = _constraintCount; break;
      case Constraint::FixedRowCount: columns = (std::max(n, 1) + _constraintCount - 1) / _constraintCount; break;
      // Asks for a roughly square grid whatever the current width: 7 children ask for 3 columns.
      case Constraint::Flexible: columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(std::max(n, 1))))); break;
    }
    return Padding().left + Padding().right + columns * _cellSize.x + (columns - 1) * _spacing.x;
  }
  // The height depends on the columns that fit the current width, so the horizontal pass must have
  // run first.
  Grid(n, columns, rows);
  return Padding().top + Padding().bottom + rows * _cellSize.y + (rows - 1) * _spacing.y;
}

void GridLayoutGroup::SetLayout(RectTransform::Axis axis) {
  const auto children = RectChildren();
  if (children.empty()) return;
  const RectTransform* own = GetComponent<RectTransform>();
  if (own == nullptr) return;
  int columns = 1, rows = 1;
  Grid(static_cast<int>(children.size()), columns, rows);
  const bool horizontal = axis == RectTransform::Axis::Horizontal;
  const int cells = horizontal ? columns : rows;
  const float cell = horizontal ? _cellSize.x : _cellSize.y;
  const float spacing = horizontal ? _spacing.x : _spacing.y;
  const float required = cells * cell + (cells - 1) * spacing;
  const float available = Along(own->Size(), axis) - PaddingAlong(axis);
  // The block of cells is aligned as a whole. If it is larger than the available space, the
  // difference is negative and a factor of 0.5 lets it stick out equally on both sides.
  const float start = PaddingStart(axis) + (available - required) * AlignmentFactor(axis);
  for (std::size_t i = 0; i < children.size(); ++i) {
    const int index = static_cast<int>(i);
    // Index 4 with 3 columns, row by row, lands in column 1, row 1; with 2 rows, column by column,
    // in column 2, row 0.
    const int col = _startAxis == Axis::Horizontal ? index % columns : index / rows;
    const int row = _startAxis == Axis::Horizontal ? index / columns : index % rows;
    const int at = horizontal ? col : row;
    SetChildAlongAxis(*children[i], axis, start + at * (cell + spacing), cell);
  }
}

void ContentSizeFitter::Fit(RectTransform::Axis axis) {
  const FitMode mode = axis == RectTransform::Axis::Horizontal ? _horizontal : _vertical;
  if (mode == FitMode::Unconstrained) return;
  RectTransform* rect = GetComponent<RectTransform>();
  if (rect == nullptr) return;
  const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(GetGameObject(), axis)
                                              : LayoutUtility::GetPreferredSize(GetGameObject(), axis);
  // A size that has already settled is not written again on every pass.
  if (std::fabs(Along(rect->Size(), axis) - size) > 0.001f) rect->SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace eng
