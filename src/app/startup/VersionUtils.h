#pragma once

#include <string>

// The version texts shown on the title and settings screens and written into battle logs.
class VersionUtils {
 public:
  // The build type: "release".
  static std::string AppType();
  // The application version and its build type: "1.2.3(release)".
  static std::string GetAppVersion();
  // "ver.1.2.3(release)_7": the application version and the balance-data version in use (0 before
  // any balance data is registered).
  static std::string GetVersion();
};
