#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Color.h"

namespace eng {

// A stretch of text drawn in one style.
struct TextRun {
  std::u32string text;
  std::optional<Color> color;  // none: the text's own colour
  bool bold = false;
  std::optional<float> size;  // none: the text's own size, in the same units
};

// The markup of our own localization texts: <color=#RRGGBB[AA]> or <color=name>, <b>, <size=N>
// and <br>. Anything else, or a tag that does not close in order, is shown as it stands. Only
// texts we wrote go through here; texts from players or the server are always drawn plain.
class RichText {
 public:
  static std::vector<TextRun> Parse(std::string_view text);
  // The whole text as one plain run.
  static std::vector<TextRun> Plain(std::string_view text);
};

}  // namespace eng
