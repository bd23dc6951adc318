#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/balance/JsonMembers.h"
#include "foundation/presentation/AssetRef.h"
#include "foundation/presentation/Rgba.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

// The JSON form of the presentation tables: members by field name, enumerations as their integer
// values, asset references as names, 3-vectors as [x, y, z], rotations as [x, y, z, w], colours as
// "#RRGGBB", "#RRGGBBAA" or [r, g, b, a]. Missing members keep their defaults; unknown ones are
// ignored; a value of the wrong kind fails with JsonReadError naming the member.

template <class Kind>
void from_json(const nlohmann::json& json, AssetRef<Kind>& ref) {
  if (json.is_null()) {
    ref = AssetRef<Kind>();
  } else if (json.is_string()) {
    ref = AssetRef<Kind>(json.get<std::string>());
  } else {
    throw JsonReadError("", std::string("an asset name is expected, not ") + json.type_name());
  }
}

void from_json(const nlohmann::json& json, Rgba& color);

namespace eng {
void from_json(const nlohmann::json& json, Vector3& v);
void from_json(const nlohmann::json& json, Quaternion& q);
}  // namespace eng

class PresentationJson {
 public:
  // The file of a table in the built-in data: "<data root>/presentation/<name>.json".
  static std::filesystem::path TableFile(std::string_view name);

  // Reads a table from its file through its from_json. Throws std::runtime_error naming the file
  // for a file that is missing, not JSON or does not hold the table.
  template <class T>
  static std::shared_ptr<T> ReadFile(const std::filesystem::path& file) {
    auto table = std::make_shared<T>();
    try {
      from_json(Parse(ReadText(file)), *table);
    } catch (const JsonReadError& error) {
      throw std::runtime_error(file.string() + ": " + error.what());
    }
    return table;
  }

  // Reads a table from a JSON text; throws JsonReadError.
  template <class T>
  static std::shared_ptr<T> Read(std::string_view text) {
    auto table = std::make_shared<T>();
    from_json(Parse(text), *table);
    return table;
  }

 private:
  static std::string ReadText(const std::filesystem::path& file);
  static nlohmann::json Parse(std::string_view text);
};
