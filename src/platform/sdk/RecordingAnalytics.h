/*
 * Keeps analytics calls in memory: events pile up in call order, while the user id and each user
 * property hold only their latest value.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/Analytics.h"

namespace sdk {

struct RecordedEvent {
  std::string name;
  std::vector<AnalyticsParameter> parameters;

  // Parameters are compared in order, so the same ones logged in another order make a different
  // event.
  bool operator==(const RecordedEvent&) const = default;
};

// Analytics kept in memory for tests to read.
class RecordingAnalytics final : public Analytics {
 public:
  void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {}) override {
    _events.push_back({std::string(name), std::move(parameters)});
  }
  void SetUserId(std::string_view userId) override { _userId = std::string(userId); }
  void SetUserProperty(std::string_view name, std::string_view value) override {
    _userProperties[std::string(name)] = std::string(value);
  }

  const std::vector<RecordedEvent>& Events() const { return _events; }
  // None until SetUserId.
  const std::optional<std::string>& UserId() const { return _userId; }
  const std::map<std::string, std::string, std::less<>>& UserProperties() const { return _userProperties; }
  std::optional<std::string> UserProperty(std::string_view name) const;
  void Clear();

 private:
  std::vector<RecordedEvent> _events;
  std::optional<std::string> _userId;
  // The transparent std::less<> lets UserProperty find a string_view without building a string;
  // with the plain comparator that lookup would not compile.
  std::map<std::string, std::string, std::less<>> _userProperties;
};

}  // namespace sdk
