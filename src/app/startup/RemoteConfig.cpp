/*
 * Fetches text values from a JSON file in two stages, so that reading and using them stay apart.
 * FetchAsync posts a task that parses the file into _fetched, and Activate later moves that map
 * into _active, the one GetString reads. Errors below FetchAsync travel as std::runtime_error and
 * end as a faulted task result.
 */
#include "app/startup/RemoteConfig.h"

#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "foundation/balance/JsonMembers.h"
#include "platform/core/AppPaths.h"
#include "platform/core/FileIO.h"

std::shared_ptr<RemoteConfig> RemoteConfig::MakeDefault() {
  return std::make_shared<LocalRemoteConfig>(LocalRemoteConfig::DefaultFile());
}

LocalRemoteConfig::LocalRemoteConfig(std::filesystem::path file, std::shared_ptr<sdk::Scheduler> scheduler)
    : _file(std::move(file)), _scheduler(std::move(scheduler)) {}

std::filesystem::path LocalRemoteConfig::DefaultFile() { return eng::AppPaths::BuiltInDataRoot() / "remote_config.json"; }

LocalRemoteConfig::Values LocalRemoteConfig::Read(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::optional<std::string> text;
  try {
    text = eng::FileIO::ReadText(file);
  } catch (const eng::FileError& e) {
    throw std::runtime_error(e.what());
  }
  if (!text) throw std::runtime_error(name + ": no such file");
  return Parse(*text, name);
}

LocalRemoteConfig::Values LocalRemoteConfig::Parse(std::string_view text, const std::string& source) {
  nlohmann::json document;
  try {
    document = JsonMembers::ParseText(text);
  } catch (const JsonReadError& e) {
    throw std::runtime_error(source + ": " + e.Reason());
  }
  if (!document.is_object()) throw std::runtime_error(source + ": not a JSON object of keys and values");
  Values values;
  for (const auto& [key, value] : document.items()) {
    // dump() on a string would keep its quotes, so strings are taken raw: {"a":"x","b":5} gives x
    // and 5.
    values.emplace(key, value.is_string() ? value.get<std::string>() : value.dump());
  }
  return values;
}

void LocalRemoteConfig::FetchAsync(std::chrono::seconds, sdk::Continuation<> then) {
  if (!_scheduler) _scheduler = sdk::Scheduler::MainThread();
  _status = RemoteConfigFetchStatus::Pending;
  // The file is read when the fetch completes, as a service would answer later.
  _scheduler->Post([this, alive = std::weak_ptr<bool>(_alive), then = std::move(then)] {
    // The object was destroyed before the task ran: `this` is dangling, so nothing is touched and
    // `then` is not called.
    if (alive.expired()) return;
    sdk::TaskResult<> result = sdk::TaskResult<>::Succeeded();
    try {
      // Read throws before the assignment, so a failed fetch leaves earlier values that still wait
      // for Activate.
      _fetched = Read(_file);
      _hasFetched = true;
      _status = RemoteConfigFetchStatus::Success;
    } catch (const std::exception& e) {
      _status = RemoteConfigFetchStatus::Failure;
      result = sdk::TaskResult<>::Faulted(sdk::TaskError::Other("RemoteConfigError", e.what()));
    }
    // Runs after status and values are set, so `then` may call Activate itself.
    if (then) then(result);
  });
}

bool LocalRemoteConfig::Activate() {
  if (!_hasFetched) return false;
  _active = std::move(_fetched);
  // A moved-from map has unspecified contents; clear makes it empty.
  _fetched.clear();
  _hasFetched = false;
  return true;
}

std::string LocalRemoteConfig::GetString(std::string_view key) const {
  const auto found = _active.find(key);
  return found == _active.end() ? std::string() : found->second;
}
