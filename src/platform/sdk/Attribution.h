#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sdk/ServiceLocator.h"

namespace sdk {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

struct AttributionConfig {
  std::string appToken;
  std::string appSecret;  // a secret: never logged
  AttributionEnvironment environment = AttributionEnvironment::Production;
  AttributionLogLevel logLevel = AttributionLogLevel::Info;
  std::function<void(std::string_view)> logCallback;

  // The app token and secret of the settings.
  static AttributionConfig FromSettings();
};

// The install-attribution service, started once at start-up. Main thread only. The default
// instance is NullAttribution.
class Attribution : public ServiceLocator<Attribution> {
 public:
  virtual ~Attribution() = default;
  virtual void Start(const AttributionConfig& config) = 0;
  virtual bool IsStarted() const = 0;

  static std::shared_ptr<Attribution> MakeDefault();
};

// Attribution that reports nothing anywhere; it only remembers that it was started.
class NullAttribution final : public Attribution {
 public:
  void Start(const AttributionConfig&) override { _started = true; }
  bool IsStarted() const override { return _started; }

 private:
  bool _started = false;
};

}  // namespace sdk
