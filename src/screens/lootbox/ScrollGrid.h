#pragma once

#include <string>

#include "platform/gfx/Color.h"
#include "app/ui/Palette.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"

// A clipped, vertically scrolling grid for list templates: items placed under the content it
// returns fill rows of `columns` cells from the top.
class ScrollGrid {
 public:
  static eng::RectTransform& Create(eng::Transform& parent, const std::string& name, eng::Vector2 position,
                                    eng::Vector2 size, eng::Vector2 cell, int columns, float spacing = 20.0f,
                                    eng::Color background = Palette::Inset);
};
