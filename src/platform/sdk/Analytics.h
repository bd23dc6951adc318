#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/sdk/ServiceLocator.h"

namespace sdk {

using AnalyticsValue = std::variant<std::int64_t, double, std::string>;

struct AnalyticsParameter {
  std::string name;
  AnalyticsValue value;

  bool operator==(const AnalyticsParameter&) const = default;
};

// The analytics service: events with parameters, the user id, user properties. Main thread only.
// It reports nothing back and never throws: analytics must not stop the game. The default instance
// is NullAnalytics.
class Analytics : public ServiceLocator<Analytics> {
 public:
  virtual ~Analytics() = default;

  virtual void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {}) = 0;
  virtual void SetUserId(std::string_view userId) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;

  static std::shared_ptr<Analytics> MakeDefault();
};

// Analytics that go nowhere.
class NullAnalytics final : public Analytics {
 public:
  void LogEvent(std::string_view, std::vector<AnalyticsParameter>) override {}
  void SetUserId(std::string_view) override {}
  void SetUserProperty(std::string_view, std::string_view) override {}
};

}  // namespace sdk
