#pragma once

#include <string>

namespace eng {

class Canvas;

// A scene of every widget, for a person to look at: texts in Korean and English with outlines,
// a sliced panel, a gauge, a faded group, a gradient, buttons, a toggle, an input field, a
// scrolling list in a mask and a grid. Builds it in the active scene; needs a running engine.
class Gallery {
 public:
  static Canvas& Build();
  // Builds the gallery offscreen at width x height, runs a few frames and writes a PNG. Throws
  // std::runtime_error when the file cannot be written.
  static void RenderToPng(const std::string& path, int width = 1280, int height = 720);
  // Opens a window (any video driver) and shows the gallery for `seconds` (0: until closed).
  static void ShowWindow(double seconds = 0.0);
};

}  // namespace eng
