#pragma once

#include <memory>

#include "platform/gfx/Color.h"
#include "platform/ui/Text.h"

// A shared look for labels: outline and character spacing. Texts of one font and one style share
// one outlined material through the scene's FontMaterialPool.
class TextStyle : public std::enable_shared_from_this<TextStyle> {
 public:
  eng::Color outlineColor = eng::Color::black;
  float outlineWidth = 0.0f;
  float characterSpacing = 0.0f;

  // Nothing for no text. A style not held by a shared pointer, or a scene without a pool, styles
  // the text with a material of its own.
  void Apply(eng::Text* text) const;
};
