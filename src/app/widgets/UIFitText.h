#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace eng {
class Text;
}

// Keeps the text of its object on one line in its box: the largest font size from `largest` down
// to `smallest` at which it fits, fitted again whenever the text or the box's width changes (a
// player's name in a row that a list lays out later).
class UIFitText : public eng::Component {
 public:
  float largest = 40.0f;
  float smallest = 24.0f;

 protected:
  void LateUpdate() override;

 private:
  std::string _fitted;
  float _width = -1.0f;
};
