/*
 * Builds the attribution configuration from the settings, leaving environment, log level and
 * callback at their defaults, and supplies the do-nothing service.
 */
#include "platform/sdk/Attribution.h"

#include "platform/sdk/Settings.h"

namespace sdk {

AttributionConfig AttributionConfig::FromSettings() {
  AttributionConfig config;
  config.appToken = Settings::AttributionToken();
  config.appSecret = Settings::AttributionSecret();
  return config;
}

std::shared_ptr<Attribution> Attribution::MakeDefault() { return std::make_shared<NullAttribution>(); }

}  // namespace sdk
