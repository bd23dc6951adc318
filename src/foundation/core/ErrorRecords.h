#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "foundation/core/HashCode.h"

namespace Core {

// The error information that comes with a failed request's result code.
struct ErrorInfo {
  std::string context;
  std::string stack;

  bool operator==(const ErrorInfo&) const = default;
  int GetHashCode() const { return HashCode::Combine(context, stack); }
};

// The error context of the result code Banned.
struct BanError {
  std::string reason;
  std::int64_t end = 0;  // end of the ban

  bool operator==(const BanError&) const = default;
  int GetHashCode() const { return HashCode::Combine(reason, end); }
};

void from_json(const nlohmann::json& json, ErrorInfo& out);
void from_json(const nlohmann::json& json, BanError& out);

}  // namespace Core
