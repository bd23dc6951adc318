#pragma once

#include "platform/engine/Component.h"
#include "platform/gfx/Color.h"

namespace eng {

// Two colours over a graphic on the same object, the first at the top, the second at the bottom;
// they multiply the graphic's own colour.
class Gradient : public Component {
 public:
  Color First() const { return _first; }
  Color Second() const { return _second; }
  void SetColors(Color first, Color second) {
    _first = first;
    _second = second;
  }
  // t = 0 at the bottom, 1 at the top.
  Color At(float t) const { return Color::Lerp(_second, _first, t); }

 private:
  Color _first = Color::white;
  Color _second = Color::white;
};

}  // namespace eng
