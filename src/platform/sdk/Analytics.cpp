/*
 * Supplies the default analytics service, one that drops every event.
 */
#include "platform/sdk/Analytics.h"

namespace sdk {

std::shared_ptr<Analytics> Analytics::MakeDefault() { return std::make_shared<NullAnalytics>(); }

}  // namespace sdk
