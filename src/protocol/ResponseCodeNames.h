#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The client's names of the server's result codes. They form the toast keys ("ERROR_" + name), so
// they follow the client's spelling, which differs from the schema's in one place (103).
class ResponseCodeNames {
 public:
  // The name of a known code, nothing for any other number.
  static std::optional<std::string_view> Find(std::int32_t code);

  // The name of a known code, or the code in decimal digits.
  static std::string Name(std::int32_t code);
};
