#pragma once

namespace eng {

// The client's version, as the build gives it.
inline constexpr const char* AppVersion = CARDLANE_VERSION;

}  // namespace eng
