/*
 * Looks up and resets the recorded analytics; after Clear the user id is none again, not an empty
 * string.
 */
#include "platform/sdk/RecordingAnalytics.h"

namespace sdk {

std::optional<std::string> RecordingAnalytics::UserProperty(std::string_view name) const {
  const auto it = _userProperties.find(name);
  if (it == _userProperties.end()) return std::nullopt;
  return it->second;
}

void RecordingAnalytics::Clear() {
  _events.clear();
  _userId.reset();
  _userProperties.clear();
}

}  // namespace sdk
