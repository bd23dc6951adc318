#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sdk {

// The URL-safe base64 alphabet without padding, as compact tokens use it.
class Base64Url {
 public:
  static std::string Encode(std::string_view bytes);
  // Strict: the alphabet only, no padding, and the one canonical spelling (unused bits zero).
  static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace sdk
