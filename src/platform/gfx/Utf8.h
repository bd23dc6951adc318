#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// UTF-8 helpers. Text from the network or a file may be malformed: every invalid byte decodes to
// U+FFFD, so nothing downstream ever sees a broken sequence.
class Utf8 {
 public:
  static std::u32string Decode(std::string_view text);
  static std::string Encode(std::u32string_view text);
  static void Append(std::string& out, char32_t codepoint);
  // The number of code points (what a player counts as characters).
  static std::size_t Length(std::string_view text);
  // The first `count` code points.
  static std::string Truncate(std::string_view text, std::size_t count);
};

}  // namespace eng
