#pragma once

#include <filesystem>

// Where the downloaded balance document lives, and whether the server's document is applied.
class BalanceDataSettings {
 public:
  // The app's persistent data folder joined with "balanceData.json". Throws eng::FileError when
  // the folder cannot be made.
  static std::filesystem::path DataPath();

  // The login step applies a document sent with the login response only while this holds.
  static constexpr bool UserServerBalanceData() { return true; }

  // The built-in document that ships with the app.
  static std::filesystem::path BuiltInPath();
};
