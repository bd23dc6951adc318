/*
 * Reads typed values out of parsed JSON and turns each mismatch into a BattleDataError that says
 * where it happened. Member and At return a Reader for the child with a longer path, so a failure
 * deep in a document reads like "layout.json: a.b[2]: not a number".
 */
#include "battle/simulation/BattleDataJson.h"

#include <cmath>
#include <limits>

#include "foundation/balance/JsonMembers.h"

namespace battle_data_json {

nlohmann::json Reader::ParseText(std::string_view text, std::string_view source) {
  try {
    return JsonMembers::ParseText(text);
  } catch (const JsonReadError& error) {
    throw BattleDataError(std::string(source) + ": " + error.Reason());
  }
}

void Reader::Fail(std::string_view problem) const {
  throw BattleDataError(_source + ": " + (_path.empty() ? std::string("the document") : _path) + ": " +
                        std::string(problem));
}

Reader Reader::Member(std::string_view name) const {
  ExpectObject();
  const auto found = _json.find(name);
  const std::string path = _path.empty() ? std::string(name) : _path + "." + std::string(name);
  // The temporary reader exists only to carry the longer path, so the message names the absent
  // member and not its parent.
  if (found == _json.end()) Reader(_json, _source, path).Fail("missing");
  return Reader(*found, _source, path);
}

// Answers false for a value that is not an object, where Member would throw.
bool Reader::Has(std::string_view name) const { return _json.is_object() && _json.contains(name); }

Reader Reader::At(std::size_t index) const {
  ExpectArray();
  // The index must be below Size(); past the end the JSON library throws its own error, without
  // source or path.
  return Reader(_json.at(index), _source, _path + "[" + std::to_string(index) + "]");
}

std::size_t Reader::Size() const {
  ExpectArray();
  return _json.size();
}

float Reader::Float() const {
  if (!_json.is_number()) Fail("not a number");
  // Narrowed only once in range: a double beyond float has no defined conversion.
  const double value = _json.get<double>();
  // Written as a negated comparison so that NaN, which compares false with everything, fails too.
  // A value such as 1e39 is a valid double but is rejected here.
  if (!(std::abs(value) <= static_cast<double>(std::numeric_limits<float>::max()))) Fail("not a finite number");
  return static_cast<float>(value);
}

std::string Reader::String() const {
  if (!_json.is_string()) Fail("not a text");
  return _json.get<std::string>();
}

bool Reader::Bool() const {
  if (!_json.is_boolean()) Fail("not true or false");
  return _json.get<bool>();
}

eng::Vector3 Reader::Vector() const {
  // Exactly three elements are required; a bad one is reported under its own index by At.
  if (!_json.is_array() || _json.size() != 3) Fail("not a vector [x, y, z]");
  return {At(0).Float(), At(1).Float(), At(2).Float()};
}

void Reader::ExpectArray() const {
  if (!_json.is_array()) Fail("not a list");
}

void Reader::ExpectObject() const {
  if (!_json.is_object()) Fail("not an object");
}

}  // namespace battle_data_json
