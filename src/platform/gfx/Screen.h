#pragma once

namespace eng {

// The output's size in pixels: the installed Graphics' renderer, or the 1920x1080 design size
// while none is installed.
class Screen {
 public:
  static int Width();
  static int Height();
};

}  // namespace eng
