#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace eng {

// A format string that cannot be applied: a bad index, an unclosed brace, an unknown format.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One argument of a composite format: a number, a bool or a text.
class FormatArg {
 public:
  using Value = std::variant<std::int64_t, std::uint64_t, float, double, bool, std::string>;

  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  FormatArg(T value) {  // NOLINT(google-explicit-constructor): arguments convert as they are passed
    if constexpr (std::is_signed_v<T>) {
      _value = static_cast<std::int64_t>(value);
    } else {
      _value = static_cast<std::uint64_t>(value);
    }
  }
  FormatArg(bool value) : _value(value) {}
  FormatArg(char value) : _value(std::string(1, value)) {}
  FormatArg(float value) : _value(value) {}
  FormatArg(double value) : _value(value) {}
  FormatArg(std::string value) : _value(std::move(value)) {}
  FormatArg(std::string_view value) : _value(std::string(value)) {}
  // A null text shows as nothing, as .NET shows a null argument.
  FormatArg(const char* value) : _value(std::string(value != nullptr ? value : "")) {}

  const Value& Get() const { return _value; }

 private:
  Value _value;
};

// .NET-style formatting with the invariant culture ("," groups, "." decimals), as the game's texts are
// written:
// - composite formats: "{0}", "{1:N0}", "{0,5}", "{0,-5:00}", "{{" and "}}" for braces;
// - standard numeric formats N, F, D, P and G with an optional precision ("N0", "P0", "F2");
// - custom numeric formats: 0 # . , % ; sections "pos;neg;zero", 'quoted' and \escaped literals.
// Numbers round half away from zero, from their shortest round-trip decimal form, so a float written
// as 1.15 shows as "1.2" with "N1". A zero result never carries a minus sign. A format item on a text
// or bool is ignored, as .NET does. Every fault throws FormatError.
class NetFormat {
 public:
  template <class... Args>
  static std::string Format(std::string_view composite, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatList(composite, list);
  }
  static std::string FormatList(std::string_view composite, std::span<const FormatArg> args);

  // One value with one format: Format(1234, "N0") is "1,234". An empty format is "G".
  template <class T>
    requires std::is_arithmetic_v<T>
  static std::string Format(T value, std::string_view format) {
    return FormatValue(FormatArg(value), format);
  }
  static std::string FormatValue(const FormatArg& value, std::string_view format);
};

}  // namespace eng
