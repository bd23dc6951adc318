/*
 * Parses JSON text into a tree of bounded depth and converts single values into typed fields. Each
 * reader checks the kind and range of a value before it assigns, so a failed read leaves that
 * field as it was. Errors start here with an empty path, and the callers that hold the member's
 * name or index add it through Within as the exception travels outwards.
 */
#include "foundation/balance/JsonMembers.h"

#include <cmath>
#include <limits>

// The base class is built first, so the message is composed while path and reason are still
// intact, before the moves below.
JsonReadError::JsonReadError(std::string path, std::string reason)
    : std::runtime_error(path.empty() ? reason : path + ": " + reason),
      _path(std::move(path)),
      _reason(std::move(reason)) {}

JsonReadError JsonReadError::Within(std::string_view parent) const {
  std::string path(parent);
  if (!_path.empty()) {
    // An index joins without a dot: "attackSpeed" within "hero" gives "hero.attackSpeed", then
    // "[3]" and "cards" lead to "cards[3].hero.attackSpeed".
    if (_path.front() != '[') path += '.';
    path += _path;
  }
  return JsonReadError(std::move(path), _reason);
}

namespace JsonMembers {

namespace {

std::string Kind(const nlohmann::json& value) { return value.type_name(); }

template <class Int>
Int ReadInteger(const nlohmann::json& value) {
  constexpr auto low = std::numeric_limits<Int>::min();
  constexpr auto high = std::numeric_limits<Int>::max();
  // Must come before the signed test, since is_number_integer also holds for unsigned numbers, and
  // one above the signed 64-bit maximum would wrap in get<std::int64_t>.
  if (value.is_number_unsigned()) {
    const auto raw = value.get<std::uint64_t>();
    if (raw > static_cast<std::uint64_t>(high)) throw JsonReadError("", "the number " + value.dump() + " is too large");
    return static_cast<Int>(raw);
  }
  if (value.is_number_integer()) {
    const auto raw = value.get<std::int64_t>();
    if (raw < low || raw > high) throw JsonReadError("", "the number " + value.dump() + " is out of range");
    return static_cast<Int>(raw);
  }
  if (value.is_number_float()) {
    const auto raw = value.get<double>();
    // 3.0 is accepted as 3, while 3.5 is refused rather than cut off.
    if (raw != std::trunc(raw)) throw JsonReadError("", "a whole number is expected, not " + value.dump());
    // Both bounds are exact doubles for 32 bits; for 64 bits the upper one rounds up to 2^63.
    if (!(raw >= static_cast<double>(low) && raw < -static_cast<double>(low))) {
      throw JsonReadError("", "the number " + value.dump() + " is out of range");
    }
    return static_cast<Int>(raw);
  }
  throw JsonReadError("", "a number is expected, not " + Kind(value));
}

}  // namespace

nlohmann::json ParseText(std::string_view text) {
  struct TooDeep {};
  const auto bound = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                       event == nlohmann::json::parse_event_t::array_start;
    // The outermost object or array has depth 0, so depths 0 to 127 make up the 128 levels
    // allowed. Throwing stops the parser before it builds the deeper level.
    if (opens && depth >= MaxDepth) throw TooDeep{};
    return true;
  };
  try {
    return nlohmann::json::parse(text.begin(), text.end(), bound);
  } catch (const TooDeep&) {
    throw JsonReadError("", "nested deeper than " + std::to_string(MaxDepth) + " levels");
  } catch (const nlohmann::json::exception& error) {
    throw JsonReadError("", std::string("not valid JSON: ") + error.what());
  }
}

void RequireObject(const nlohmann::json& value) {
  if (!value.is_object()) throw JsonReadError("", "an object is expected, not " + Kind(value));
}

void ReadValue(const nlohmann::json& value, int& field) { field = ReadInteger<int>(value); }

void ReadValue(const nlohmann::json& value, std::int64_t& field) { field = ReadInteger<std::int64_t>(value); }

void ReadValue(const nlohmann::json& value, float& field) {
  if (!value.is_number()) throw JsonReadError("", "a number is expected, not " + Kind(value));
  const auto raw = value.get<double>();
  // A magnitude beyond float's range, such as 1e39, is refused here; smaller values may still lose
  // precision in the cast.
  if (std::abs(raw) > static_cast<double>(std::numeric_limits<float>::max())) {
    throw JsonReadError("", "the number " + value.dump() + " is out of range");
  }
  field = static_cast<float>(raw);
}

void ReadValue(const nlohmann::json& value, bool& field) {
  if (!value.is_boolean()) throw JsonReadError("", "true or false is expected, not " + Kind(value));
  field = value.get<bool>();
}

void ReadValue(const nlohmann::json& value, std::string& field) {
  // Null reads as an empty text, whereas the number and bool readers refuse it.
  if (value.is_null()) {
    field.clear();
    return;
  }
  if (!value.is_string()) throw JsonReadError("", "a text is expected, not " + Kind(value));
  field = value.get<std::string>();
}

}  // namespace JsonMembers
