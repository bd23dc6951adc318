#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace sio {

// Event arguments: JSON values that may also hold byte arrays. A byte array travels as a binary
// WebSocket frame with a placeholder in its place; on arrival the bytes stand where the placeholder
// stood, at any depth.
using Value = nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

inline Value Binary(Bytes bytes) { return Value::binary(std::move(bytes)); }

inline bool IsBinary(const Value& value) { return value.is_binary(); }

// The bytes of a binary value; throws nlohmann::json::type_error for any other kind of value.
inline const Bytes& AsBytes(const Value& value) { return value.get_binary(); }

}  // namespace sio
