#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace eng::detail {

// The readable name of a type, for reports.
std::string TypeName(const char* mangledName);
inline std::string TypeName(const std::type_info& type) { return TypeName(type.name()); }
inline std::string TypeName(std::type_index type) { return TypeName(type.name()); }

// Reports the exception being handled (call inside a catch block) on the game log, prefixed
// with what was running.
void ReportCurrentException(std::string_view what) noexcept;

// Runs f; an exception is reported with what (built only then) and swallowed. This is the guard
// around every callback the engine makes.
template <class F, class What>
void Guarded(const What& what, F&& f) noexcept {
  try {
    f();
  } catch (...) {
    try {
      ReportCurrentException(what());
    } catch (...) {
    }
  }
}

}  // namespace eng::detail
