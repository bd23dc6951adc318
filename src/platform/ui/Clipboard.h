#pragma once

#include <string>

namespace eng {

// The device clipboard (SDL's while a video driver runs; one kept in memory otherwise, so copy and
// paste also work headless).
class Clipboard {
 public:
  static void SetText(const std::string& text);
  static std::string GetText();
};

}  // namespace eng
