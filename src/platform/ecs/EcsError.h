#pragma once

#include <stdexcept>
#include <string>

namespace ecs {

// A misuse of the entity world: a missing entity, component or buffer, a stale buffer handle.
class EcsError : public std::runtime_error {
 public:
  explicit EcsError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace ecs
