#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/balance/SharedList.h"

// A member of a JSON text that cannot be read into its field, with the path that leads to it
// ("cards[3].hero.attackSpeed").
class JsonReadError : public std::runtime_error {
 public:
  JsonReadError(std::string path, std::string reason);

  const std::string& Path() const { return _path; }
  const std::string& Reason() const { return _reason; }

  // The same error seen from the object or list that holds the member: "[3]" or "hero".
  JsonReadError Within(std::string_view parent) const;

 private:
  std::string _path;
  std::string _reason;
};

// Reading records from JSON objects by member name: a missing member (or null where a field may be
// absent) keeps the field's default, unknown members are ignored, and a value of the wrong kind or
// out of the field's range is an error. Numbers are range-checked before they are narrowed, so no
// input reaches an undefined conversion.
namespace JsonMembers {

// Deeper nesting is refused by ParseText: walking, copying and printing a tree recurse, and no
// document of the game comes near it.
constexpr int MaxDepth = 128;

// A JSON text as a tree at most MaxDepth levels deep. Throws JsonReadError for text that is not
// JSON (a number beyond the range of double included) or that nests deeper.
nlohmann::json ParseText(std::string_view text);

void RequireObject(const nlohmann::json& value);

void ReadValue(const nlohmann::json& value, int& field);
void ReadValue(const nlohmann::json& value, std::int64_t& field);
void ReadValue(const nlohmann::json& value, float& field);
void ReadValue(const nlohmann::json& value, bool& field);
void ReadValue(const nlohmann::json& value, std::string& field);

template <class Enum>
  requires std::is_enum_v<Enum>
void ReadValue(const nlohmann::json& value, Enum& field);
template <class T>
void ReadValue(const nlohmann::json& value, SharedList<T>& field);
template <class Record>
  requires std::is_class_v<Record>
void ReadValue(const nlohmann::json& value, Record& field);

template <class Enum>
  requires std::is_enum_v<Enum>
void ReadValue(const nlohmann::json& value, Enum& field) {
  std::underlying_type_t<Enum> raw{};
  ReadValue(value, raw);
  field = static_cast<Enum>(raw);
}

template <class T>
void ReadValue(const nlohmann::json& value, SharedList<T>& field) {
  if (value.is_null()) {
    field = SharedList<T>();
    return;
  }
  if (!value.is_array()) throw JsonReadError("", std::string("a list is expected, not ") + value.type_name());
  std::vector<T> items(value.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    try {
      ReadValue(value[i], items[i]);
    } catch (const JsonReadError& error) {
      throw error.Within("[" + std::to_string(i) + "]");
    }
  }
  field = SharedList<T>(std::move(items));
}

// Records read through their from_json, found by argument-dependent lookup.
template <class Record>
  requires std::is_class_v<Record>
void ReadValue(const nlohmann::json& value, Record& field) {
  if (value.is_null()) {
    field = Record{};
    return;
  }
  from_json(value, field);
}

template <class Field>
void Read(const nlohmann::json& object, const char* name, Field& field) {
  const auto it = object.find(name);
  if (it == object.end()) return;
  try {
    ReadValue(*it, field);
  } catch (const JsonReadError& error) {
    throw error.Within(name);
  }
}

}  // namespace JsonMembers

// Lists are written as arrays, an absent list as an empty one.
template <class T>
void to_json(nlohmann::json& json, const SharedList<T>& list) {
  json = nlohmann::json::array();
  for (const T& item : list) json.push_back(item);
}
