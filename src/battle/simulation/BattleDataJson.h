#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "battle/simulation/BattleDataError.h"
#include "platform/math/Vector3.h"

// Reading the battle data files: every failure names the file and the member's path.
namespace battle_data_json {

class Reader {
 public:
  Reader(const nlohmann::json& json, std::string source, std::string path)
      : _json(json), _source(std::move(source)), _path(std::move(path)) {}

  static nlohmann::json ParseText(std::string_view text, std::string_view source);

  [[noreturn]] void Fail(std::string_view problem) const;

  // A member that must be there; its reader carries the longer path.
  Reader Member(std::string_view name) const;
  bool Has(std::string_view name) const;
  Reader At(std::size_t index) const;
  std::size_t Size() const;  // of an array

  const nlohmann::json& Json() const { return _json; }
  float Float() const;  // finite
  std::string String() const;
  bool Bool() const;
  eng::Vector3 Vector() const;  // [x, y, z]
  void ExpectArray() const;
  void ExpectObject() const;

 private:
  const nlohmann::json& _json;
  std::string _source;
  std::string _path;
};

}  // namespace battle_data_json
