#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/balance/JsonMembers.h"

namespace Core {

// Reads a JSON text (a server status, an error context, mail metadata) as a record through its
// from_json. Fails with JsonReadError for text that is not JSON or does not hold the record.
template <class R>
R ReadJsonText(std::string_view text) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) throw JsonReadError("", "the text is not JSON");
  R record{};
  from_json(json, record);
  return record;
}

// The same, with no value instead of the error.
template <class R>
std::optional<R> TryReadJsonText(std::string_view text) {
  try {
    return ReadJsonText<R>(text);
  } catch (const JsonReadError&) {
    return std::nullopt;
  }
}

}  // namespace Core
