/*
 * Turns JSON text into the value types that the presentation tables share, and finds and opens the
 * table files. ReadFile and Read in the header pass text through Parse and hand the object to the
 * table's from_json, which reaches the colour, vector and rotation readers here. Malformed values
 * are reported as JsonReadError.
 */
#include "foundation/presentation/PresentationJson.h"

#include <array>
#include <stdexcept>

#include "platform/core/AppPaths.h"
#include "platform/core/FileIO.h"

namespace {

template <std::size_t N>
std::array<float, N> ReadFloats(const nlohmann::json& json, const char* what) {
  // The length must match exactly: a colour array without alpha is rejected, not filled up.
  if (!json.is_array() || json.size() != N) {
    throw JsonReadError("", std::string(what) + " of " + std::to_string(N) + " numbers is expected");
  }
  std::array<float, N> values{};
  for (std::size_t i = 0; i < N; ++i) {
    try {
      JsonMembers::ReadValue(json[i], values[i]);
    } catch (const JsonReadError& error) {
      // Adds the element's index to the error, so a bad third number is reported at [2].
      throw error.Within("[" + std::to_string(i) + "]");
    }
  }
  return values;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void from_json(const nlohmann::json& json, Rgba& color) {
  if (json.is_array()) {
    const auto v = ReadFloats<4>(json, "a colour");
    color = Rgba{v[0], v[1], v[2], v[3]};
    return;
  }
  // Anything that is not a string becomes empty text and so fails the length check below, which
  // also runs before text[0] is read.
  const std::string text = json.is_string() ? json.get<std::string>() : std::string();
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
    throw JsonReadError("", "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] is expected, not " + json.dump());
  }
  // Alpha starts at 1, so the six-digit form is opaque.
  float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  // Seven characters give three passes and nine give four. In "#FF8000" the second pass reads 8
  // and 0, so green is 128 / 255, about 0.502.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int high = HexDigit(text[1 + i * 2]);
    const int low = HexDigit(text[2 + i * 2]);
    if (high < 0 || low < 0) throw JsonReadError("", "a colour has hexadecimal digits, not " + json.dump());
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  color = Rgba{channels[0], channels[1], channels[2], channels[3]};
}

namespace eng {

// Stands in namespace eng because nlohmann/json finds from_json by argument-dependent lookup,
// through the namespace of the value's type.
void from_json(const nlohmann::json& json, Vector3& v) {
  const auto values = ReadFloats<3>(json, "a 3-vector");
  v = Vector3(values[0], values[1], values[2]);
}

void from_json(const nlohmann::json& json, Quaternion& q) {
  const auto values = ReadFloats<4>(json, "a rotation");
  q = Quaternion(values[0], values[1], values[2], values[3]);
}

}  // namespace eng

std::filesystem::path PresentationJson::TableFile(std::string_view name) {
  return eng::AppPaths::BuiltInDataRoot() / "presentation" / (std::string(name) + ".json");
}

std::string PresentationJson::ReadText(const std::filesystem::path& file) {
  std::optional<std::string> text = eng::FileIO::ReadText(file);
  // ReadFile catches only JsonReadError, so this message has to name the file itself.
  if (!text) throw std::runtime_error("no table file " + file.string());
  return std::move(*text);
}

nlohmann::json PresentationJson::Parse(std::string_view text) {
  // With exceptions off, a syntax error gives a discarded value, which becomes a JsonReadError so
  // that ReadFile can put the file name before it.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) throw JsonReadError("", "the text is not JSON");
  JsonMembers::RequireObject(json);
  return json;
}
