#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace eng {

struct RectOffset {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
};

// Base of the groups that place their active children (those not ignoring layout). The layout
// pass runs horizontally over the whole tree, then vertically, before each render.
class LayoutGroup : public Component, public ILayoutElement {
 public:
  RectOffset Padding() const { return _padding; }
  void SetPadding(RectOffset padding) { _padding = padding; }
  TextAnchor ChildAlignment() const { return _childAlignment; }
  void SetChildAlignment(TextAnchor alignment) { _childAlignment = alignment; }

  // Places the children along one axis.
  virtual void SetLayout(RectTransform::Axis axis) = 0;

 protected:
  std::vector<RectTransform*> RectChildren() const;
  float PaddingAlong(RectTransform::Axis axis) const;
  float PaddingStart(RectTransform::Axis axis) const;
  float AlignmentFactor(RectTransform::Axis axis) const;
  static void SetChildAlongAxis(RectTransform& child, RectTransform::Axis axis, float position, float size);

 private:
  RectOffset _padding;
  TextAnchor _childAlignment = TextAnchor::UpperLeft;
};

// A row or a column. Defaults as in the common engine: children keep their own sizes and spread
// over the free space.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return _spacing; }
  void SetSpacing(float spacing) { _spacing = spacing; }
  bool ChildControlWidth() const { return _controlWidth; }
  void SetChildControlWidth(bool on) { _controlWidth = on; }
  bool ChildControlHeight() const { return _controlHeight; }
  void SetChildControlHeight(bool on) { _controlHeight = on; }
  bool ChildForceExpandWidth() const { return _expandWidth; }
  void SetChildForceExpandWidth(bool on) { _expandWidth = on; }
  bool ChildForceExpandHeight() const { return _expandHeight; }
  void SetChildForceExpandHeight(bool on) { _expandHeight = on; }

  float MinSize(RectTransform::Axis axis) const override { return Total(axis, false); }
  float PreferredSize(RectTransform::Axis axis) const override { return Total(axis, true); }
  void SetLayout(RectTransform::Axis axis) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

 private:
  struct Sizes {
    float min;
    float preferred;
    float flexible;
  };
  Sizes ChildSizes(RectTransform& child, RectTransform::Axis axis) const;
  float Total(RectTransform::Axis axis, bool preferred) const;
  bool Controls(RectTransform::Axis axis) const;
  bool Expands(RectTransform::Axis axis) const;

  bool _vertical;
  float _spacing = 0.0f;
  bool _controlWidth = false;
  bool _controlHeight = false;
  bool _expandWidth = true;
  bool _expandHeight = true;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Children in cells of one size, filled row by row (or column by column) from the top left.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 CellSize() const { return _cellSize; }
  void SetCellSize(Vector2 size) { _cellSize = size; }
  Vector2 Spacing() const { return _spacing; }
  void SetSpacing(Vector2 spacing) { _spacing = spacing; }
  Axis StartAxis() const { return _startAxis; }
  void SetStartAxis(Axis axis) { _startAxis = axis; }
  Constraint GetConstraint() const { return _constraint; }
  void SetConstraint(Constraint constraint) { _constraint = constraint; }
  int ConstraintCount() const { return _constraintCount; }
  void SetConstraintCount(int count) { _constraintCount = count < 1 ? 1 : count; }

  float MinSize(RectTransform::Axis axis) const override { return PreferredSize(axis); }
  float PreferredSize(RectTransform::Axis axis) const override;
  void SetLayout(RectTransform::Axis axis) override;

 private:
  // Columns and rows for the current width.
  void Grid(int count, int& columns, int& rows) const;

  Vector2 _cellSize{100.0f, 100.0f};
  Vector2 _spacing{};
  Axis _startAxis = Axis::Horizontal;
  Constraint _constraint = Constraint::Flexible;
  int _constraintCount = 2;
};

// Sizes its own rectangle to what its content asks for.
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode HorizontalFit() const { return _horizontal; }
  void SetHorizontalFit(FitMode mode) { _horizontal = mode; }
  FitMode VerticalFit() const { return _vertical; }
  void SetVerticalFit(FitMode mode) { _vertical = mode; }

  void Fit(RectTransform::Axis axis);

 private:
  FitMode _horizontal = FitMode::Unconstrained;
  FitMode _vertical = FitMode::Unconstrained;
};

}  // namespace eng
