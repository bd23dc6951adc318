#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sdk/Scheduler.h"
#include "platform/sdk/ServiceLocator.h"
#include "platform/sdk/Task.h"

// How the last fetch of the remote configuration ended.
enum class RemoteConfigFetchStatus { NoFetchYet, Success, Failure, Pending };

// Remote configuration: text values by key, fetched from the service and put in use only when
// activated, so that a fetch never changes values the game is reading. Main thread only. The
// default instance is a LocalRemoteConfig on the built-in file.
class RemoteConfig : public sdk::ServiceLocator<RemoteConfig> {
 public:
  virtual ~RemoteConfig() = default;

  // Fetches the values; cached values younger than cacheExpiration may serve instead (zero: always
  // from the service). `then` runs later, once, on the main thread. Throws std::runtime_error when
  // the fetch cannot be started.
  virtual void FetchAsync(std::chrono::seconds cacheExpiration, sdk::Continuation<> then) = 0;
  virtual RemoteConfigFetchStatus LastFetchStatus() const = 0;
  // Puts the last fetched values in use; false when there was nothing new to put in use.
  virtual bool Activate() = 0;
  // The value in use, or the empty text when the key has none.
  virtual std::string GetString(std::string_view key) const = 0;

  static std::shared_ptr<RemoteConfig> MakeDefault();
};

// The remote configuration read from a JSON file on this machine: one object whose members are the
// keys; a text member is the value itself, any other JSON value stands for its JSON text. A file
// that is missing, unreadable or not such an object faults the fetch (status Failure), naming the
// file and the fault, and the values in use stay.
class LocalRemoteConfig final : public RemoteConfig {
 public:
  // Null scheduler: Scheduler::MainThread().
  explicit LocalRemoteConfig(std::filesystem::path file, std::shared_ptr<sdk::Scheduler> scheduler = nullptr);

  // remote_config.json of the built-in data.
  static std::filesystem::path DefaultFile();

  void FetchAsync(std::chrono::seconds cacheExpiration, sdk::Continuation<> then) override;
  RemoteConfigFetchStatus LastFetchStatus() const override { return _status; }
  bool Activate() override;
  std::string GetString(std::string_view key) const override;

  const std::filesystem::path& File() const { return _file; }

  using Values = std::map<std::string, std::string, std::less<>>;
  // The values of such a text. Throws std::runtime_error naming `source` and the fault.
  static Values Parse(std::string_view text, const std::string& source);

 private:
  // Throws std::runtime_error naming the file.
  static Values Read(const std::filesystem::path& file);

  std::filesystem::path _file;
  std::shared_ptr<sdk::Scheduler> _scheduler;
  RemoteConfigFetchStatus _status = RemoteConfigFetchStatus::NoFetchYet;
  Values _fetched;
  Values _active;
  bool _hasFetched = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
