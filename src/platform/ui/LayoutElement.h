#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/RectTransform.h"

namespace eng {

// What a component tells the layout about the size it wants along an axis. -1: no opinion.
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual float MinSize(RectTransform::Axis) const { return -1.0f; }
  virtual float PreferredSize(RectTransform::Axis) const { return -1.0f; }
  virtual float FlexibleSize(RectTransform::Axis) const { return -1.0f; }
};

// Sizes set by hand; they win over what the object's graphic or group would say. An ignored
// element is left out of its parent's layout group.
class LayoutElement : public Component, public ILayoutElement {
 public:
  bool IgnoreLayout() const { return _ignoreLayout; }
  void SetIgnoreLayout(bool on) { _ignoreLayout = on; }
  void SetMinSize(RectTransform::Axis axis, float v) { Slot(_min, axis) = v; }
  void SetPreferredSize(RectTransform::Axis axis, float v) { Slot(_preferred, axis) = v; }
  void SetFlexibleSize(RectTransform::Axis axis, float v) { Slot(_flexible, axis) = v; }

  float MinSize(RectTransform::Axis axis) const override { return Get(_min, axis); }
  float PreferredSize(RectTransform::Axis axis) const override { return Get(_preferred, axis); }
  float FlexibleSize(RectTransform::Axis axis) const override { return Get(_flexible, axis); }

 private:
  struct Pair {
    float horizontal = -1.0f;
    float vertical = -1.0f;
  };
  static float& Slot(Pair& p, RectTransform::Axis a) { return a == RectTransform::Axis::Horizontal ? p.horizontal : p.vertical; }
  static float Get(const Pair& p, RectTransform::Axis a) { return a == RectTransform::Axis::Horizontal ? p.horizontal : p.vertical; }

  Pair _min;
  Pair _preferred;
  Pair _flexible;
  bool _ignoreLayout = false;
};

// Reads an object's sizes from all its layout elements, the hand-set ones first.
class LayoutUtility {
 public:
  static float GetMinSize(const GameObject& object, RectTransform::Axis axis);
  static float GetPreferredSize(const GameObject& object, RectTransform::Axis axis);
  static float GetFlexibleSize(const GameObject& object, RectTransform::Axis axis);
  static bool IsIgnored(const GameObject& object);
};

}  // namespace eng
