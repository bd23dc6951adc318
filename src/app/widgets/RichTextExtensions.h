#pragma once

#include <string_view>

#include "platform/ui/Text.h"

class RichTextExtensions {
 public:
  // The whole number a label shows ("12,345" is 12345); 0 for anything that is not one.
  static int GetNumber(const eng::Text& text) { return GetNumber(text.GetText()); }
  static int GetNumber(std::string_view shown);
};
