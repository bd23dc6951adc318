#pragma once

#include <string>

#include "platform/gfx/Color.h"
#include "app/ui/Palette.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"

// A clipped, vertically scrolling column for list templates: items placed under the content it
// returns stack from the top with `spacing` between them.
class ScrollColumn {
 public:
  static eng::RectTransform& Create(eng::Transform& parent, const std::string& name, eng::Vector2 position,
                                    eng::Vector2 size, float spacing,
                                    eng::Color background = Palette::Inset);
  // The root of an item template for such a column: its size, which the column keeps, and the
  // fade group the list's fills use.
  static void ItemRoot(eng::GameObject& root, eng::Vector2 size);
};
