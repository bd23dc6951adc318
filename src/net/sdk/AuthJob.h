#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "foundation/events/EventBus.h"
#include "net/sdk/Auth.h"

namespace SDK {

// What the three sign-in jobs share: a success and a failure callback, of which exactly one runs,
// once, followed by firebaseAsyncWorkEnded. A job is owned by shared pointers only: the service's
// continuations keep it alive until it reports, and it lets go of its callbacks then.
template <class Derived, class... SuccessArgs>
class AuthJob : public std::enable_shared_from_this<Derived> {
 public:
  using SuccessCallback = std::function<void(SuccessArgs...)>;
  using FailCallback = std::function<void(Auth::ErrorCode code, const std::string& message)>;

  AuthJob(const AuthJob&) = delete;
  AuthJob& operator=(const AuthJob&) = delete;
  virtual ~AuthJob() = default;

  // Each replaces the callback set before.
  Derived& OnSuccess(SuccessCallback callback) {
    _onSuccess = std::move(callback);
    return static_cast<Derived&>(*this);
  }
  Derived& OnFail(FailCallback callback) {
    _onFail = std::move(callback);
    return static_cast<Derived&>(*this);
  }

  // The job has reported, or ended without a report.
  bool HasEnded() const { return _ended; }

 protected:
  AuthJob() = default;

  // A job runs once.
  void CheckFirstRun() {
    if (std::exchange(_ran, true)) throw std::logic_error("a sign-in job runs once");
  }

  static void RaiseWorkStarted() { EventBus::Instance().firebaseAsyncWorkStarted.Raise(); }

  void RaiseSuccess(SuccessArgs... args) {
    if (!End()) return;
    _onFail = {};
    Report(std::exchange(_onSuccess, {}), std::move(args)...);
  }

  void RaiseFail(Auth::ErrorCode code, std::string message) {
    if (!End()) return;
    _onSuccess = {};
    Report(std::exchange(_onFail, {}), code, message);
  }

  // Ends the job with neither callback: only the end of the work is raised.
  void EndSilently() {
    if (!End()) return;
    _onSuccess = {};
    _onFail = {};
    EventBus::Instance().firebaseAsyncWorkEnded.Raise();
  }

 private:
  bool End() { return !std::exchange(_ended, true); }

  // The end of the work is raised even when the callback throws, so no blocker stays up.
  template <class Callback, class... Args>
  static void Report(const Callback& callback, const Args&... args) {
    try {
      if (callback) callback(args...);
    } catch (...) {
      EventBus::Instance().firebaseAsyncWorkEnded.Raise();
      throw;
    }
    EventBus::Instance().firebaseAsyncWorkEnded.Raise();
  }

  SuccessCallback _onSuccess;
  FailCallback _onFail;
  bool _ran = false;
  bool _ended = false;
};

}  // namespace SDK
