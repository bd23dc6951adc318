/*
 * Fakes for the remote configuration and the platform dependency check that leave the timing to
 * the test. A request only stores its continuation; Complete or Answer later takes the newest one
 * and calls it. Either needs a waiting request, since it reads the last element of the list.
 */
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/startup/PlatformDependencies.h"
#include "app/startup/RemoteConfig.h"

// A remote configuration whose fetches end as the test says, when the test says.
class ScriptedRemoteConfig final : public RemoteConfig {
 public:
  // Failure and Pending still end the task successfully and differ only in the fetch status, so
  // callers must look at both. Throws fails inside FetchAsync, before anything is recorded.
  enum class Outcome { Success, Failure, Pending, Canceled, Faulted, Throws };

  void FetchAsync(std::chrono::seconds cacheExpiration, sdk::Continuation<> then) override {
    if (outcome == Outcome::Throws) throw std::runtime_error("the fetch service is gone");
    expirations.push_back(cacheExpiration);
    pending.push_back(std::move(then));
  }
  RemoteConfigFetchStatus LastFetchStatus() const override { return _status; }
  // Reports true even when nothing new was fetched; activations counts the calls.
  bool Activate() override {
    ++activations;
    active = fetched;
    return true;
  }
  std::string GetString(std::string_view key) const override {
    const auto found = active.find(std::string(key));
    return found == active.end() ? std::string() : found->second;
  }

  // Ends the newest fetch with the scripted outcome; older ones are dropped unanswered.
  void Complete() {
    // The continuation is moved out and the list cleared before the call, so a new fetch started
    // from inside it is kept.
    auto then = std::move(pending.back());
    pending.clear();
    switch (outcome) {
      case Outcome::Canceled:
        // A canceled fetch leaves the status as it was.
        then(sdk::TaskResult<>::Canceled());
        return;
      case Outcome::Faulted:
        _status = RemoteConfigFetchStatus::Failure;
        then(sdk::TaskResult<>::Faulted(sdk::TaskError::Other("FetchError", "offline")));
        return;
      case Outcome::Failure:
        _status = RemoteConfigFetchStatus::Failure;
        break;
      case Outcome::Pending:
        _status = RemoteConfigFetchStatus::Pending;
        break;
      default:
        _status = RemoteConfigFetchStatus::Success;
    }
    then(sdk::TaskResult<>::Succeeded());
  }

  Outcome outcome = Outcome::Success;
  // Filled by the test; GetString does not see these values until Activate copies them to active.
  std::map<std::string, std::string> fetched;
  std::map<std::string, std::string> active;
  std::vector<sdk::Continuation<>> pending;
  std::vector<std::chrono::seconds> expirations;
  int activations = 0;

 private:
  RemoteConfigFetchStatus _status = RemoteConfigFetchStatus::NoFetchYet;
};

class ScriptedDependencies final : public PlatformDependencies {
 public:
  void CheckAndFixDependenciesAsync(Callback then) override { pending.push_back(std::move(then)); }
  // Answers the newest check; older ones are dropped unanswered.
  void Answer(DependencyStatus status) {
    // Taken out before the call for the same reason as in Complete: a check repeated from inside
    // the callback stays in the list.
    auto then = std::move(pending.back());
    pending.clear();
    then(status);
  }
  std::vector<Callback> pending;
};
