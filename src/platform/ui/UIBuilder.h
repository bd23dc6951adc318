#pragma once

#include <string>

#include "platform/gfx/Color.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace eng {

// Shorthands for building UI in code.
class UIBuilder {
 public:
  // A screen-space canvas at a sorting order (CanvasOrder).
  static Canvas& CreateCanvas(const std::string& name, int sortingOrder = CanvasOrder::Views);
  // An object with a rectangle under parent, centred on its parent's centre.
  static RectTransform& CreateRect(const std::string& name, Transform& parent, Vector2 position = {},
                                   Vector2 size = {100.0f, 100.0f});
  static Image& CreateImage(const std::string& name, Transform& parent, Vector2 position, Vector2 size,
                            Color color = Color::white);
  static Text& CreateText(const std::string& name, Transform& parent, Vector2 position, Vector2 size,
                          const std::string& text, float fontSize = 36.0f, Color color = Color::white);
};

}  // namespace eng
