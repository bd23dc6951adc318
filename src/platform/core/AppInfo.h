#pragma once

namespace eng {

// The client's version, as the build gives it.
inline constexpr const char* AppVersion = CARDLANE_VERSION;

// Whether this is a development build: debug builds are, release builds are not, unless the command
// line says otherwise.
bool IsDevelopmentBuild();
void SetDevelopmentBuild(bool on);

}  // namespace eng
