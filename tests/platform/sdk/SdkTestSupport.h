#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/sdk/Task.h"

namespace sdktest {

// Collects what a continuation reports, so that a test can see that it came exactly once.
template <class T = std::monostate>
class Reports {
 public:
  sdk::Continuation<T> Callback() {
    return [this](const sdk::TaskResult<T>& result) { results.push_back(result); };
  }
  std::size_t Count() const { return results.size(); }
  const sdk::TaskResult<T>& Only() const { return results.at(0); }

  std::vector<sdk::TaskResult<T>> results;
};

// The code of a faulted result's first error; None for any other result.
template <class T>
sdk::AuthError FirstAuthError(const sdk::TaskResult<T>& result) {
  if (!result.IsFaulted()) return sdk::AuthError::None;
  const std::vector<sdk::TaskError> errors = result.Error().Flatten();
  return errors.empty() ? sdk::AuthError::None : errors.front().authError;
}

template <class T>
std::string FirstMessage(const sdk::TaskResult<T>& result) {
  if (!result.IsFaulted()) return {};
  const std::vector<sdk::TaskError> errors = result.Error().Flatten();
  return errors.empty() ? std::string() : errors.front().message;
}

// How one report ended: its status and, for a fault, its first error's code.
struct Reported {
  sdk::TaskStatus status = sdk::TaskStatus::Completed;
  sdk::AuthError code = sdk::AuthError::None;

  static Reported Success() { return {}; }
  static Reported Canceled() { return {sdk::TaskStatus::Canceled, sdk::AuthError::None}; }
  static Reported Fault(sdk::AuthError code) { return {sdk::TaskStatus::Faulted, code}; }
  bool operator==(const Reported&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Reported& r) {
    return out << "{status " << static_cast<int>(r.status) << ", " << sdk::AuthErrorName(r.code) << "}";
  }
};

// Starts a call with a collecting continuation, runs the scheduler dry and returns one entry per
// report.
template <class T, class Scheduler, class Start>
std::vector<Reported> ReportsOf(Scheduler& scheduler, Start start) {
  Reports<T> reports;
  start(reports.Callback());
  scheduler.RunUntilIdle();
  std::vector<Reported> reported;
  for (const auto& result : reports.results) reported.push_back({result.Status(), FirstAuthError(result)});
  return reported;
}

inline constexpr const char* TestKey = "test-server-signing-key-0123456789abcdef";

}  // namespace sdktest
