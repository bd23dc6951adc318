/*
 * Blends float colours, packs them into 8-bit ones and reads them from text. Lerp is LerpUnclamped
 * with t held to 0..1. ParseHtml looks a name up in a fixed table or decodes hex digits, and it
 * builds hex colours through Color32, so they sit on exact 8-bit steps.
 */
#include "platform/gfx/Color.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace eng {

namespace {

std::uint8_t ToByte(float v) {
  // The clamp comes first because the cast to a byte would wrap: 1.2 gives 255, where 306 would
  // become 50. Halves round up, so 0.5 (127.5) becomes 128.
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Names match exactly, in lower case only. "yellow" is (1, 1, 0) here and differs from the
// constant Color::yellow.
constexpr std::array<std::pair<std::string_view, Color>, 14> kNamed{{
    {"white", Color::white},
    {"black", Color::black},
    {"clear", Color::clear},
    {"red", Color::red},
    {"green", Color::green},
    {"blue", Color::blue},
    {"yellow", Color{1.0f, 1.0f, 0.0f, 1.0f}},
    {"cyan", Color::cyan},
    {"magenta", Color::magenta},
    {"gray", Color::gray},
    {"grey", Color::gray},
    {"orange", Color{1.0f, 0.64705884f, 0.0f, 1.0f}},
    {"purple", Color{0.5019608f, 0.0f, 0.5019608f, 1.0f}},
    {"lime", Color{0.0f, 1.0f, 0.0f, 1.0f}},
}};

}  // namespace

Color Color::LerpUnclamped(Color from, Color to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

Color Color::Lerp(Color from, Color to, float t) { return LerpUnclamped(from, to, std::clamp(t, 0.0f, 1.0f)); }

Color32 Color::ToColor32() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }

std::optional<Color> Color::ParseHtml(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.front() != '#') {
    for (const auto& [name, color] : kNamed) {
      if (name == text) return color;
    }
    return std::nullopt;
  }
  const std::string_view digits = text.substr(1);
  std::array<int, 8> nibbles{};
  // Must precede the loop, which writes one entry per digit into an array of eight.
  if (digits.size() > nibbles.size()) return std::nullopt;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    nibbles[i] = HexDigit(digits[i]);
    if (nibbles[i] < 0) return std::nullopt;
  }
  // Alpha starts at 255, so the forms with three or six digits come out opaque.
  std::array<int, 4> channels{0, 0, 0, 255};
  switch (digits.size()) {
    case 3:
    case 4:
      // Times 17 repeats the digit: 8 becomes 8 * 16 + 8 = 136, and f becomes 255.
      for (std::size_t i = 0; i < digits.size(); ++i) channels[i] = nibbles[i] * 17;
      break;
    case 6:
    case 8:
      for (std::size_t i = 0; i < digits.size() / 2; ++i) channels[i] = nibbles[2 * i] * 16 + nibbles[2 * i + 1];
      break;
    default:
      return std::nullopt;
  }
  return Color::FromColor32(Color32(static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                                    static_cast<std::uint8_t>(channels[2]), static_cast<std::uint8_t>(channels[3])));
}

}  // namespace eng
