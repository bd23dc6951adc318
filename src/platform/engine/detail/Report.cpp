/*
 * Makes type names readable and logs the exception being handled together with what was running.
 */
#include "platform/engine/detail/Report.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>

#include "platform/core/Log.h"

namespace eng::detail {

std::string TypeName(const char* mangledName) {
  int status = 0;
  // The demangler allocates with malloc, so the buffer must go back through free. On failure the
  // mangled name is returned.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangledName, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangledName);
}

void ReportCurrentException(std::string_view what) noexcept {
  try {
    std::string message(what);
    try {
      // Rethrows the caller's exception to sort it by type; with none being handled, this would
      // terminate the program.
      throw;
    } catch (const std::exception& e) {
      message += " failed: ";
      message += e.what();
    } catch (...) {
      message += " failed with an unknown exception";
    }
    Log::Error(message);
  } catch (...) {
    // Reporting must never throw out of a guard.
  }
}

}  // namespace eng::detail
