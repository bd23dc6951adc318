#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Log.h"

// Runs a presentation listener of a battle event: a drawing fault is logged and swallowed, so it
// never stops the tick that raised the event.
template <class F>
void GuardListener(std::string_view listener, F&& body) {
  try {
    std::forward<F>(body)();
  } catch (const std::exception& error) {
    eng::Log::Error(std::string(listener) + ": " + error.what());
  } catch (...) {
    eng::Log::Error(std::string(listener) + ": unknown failure");
  }
}
