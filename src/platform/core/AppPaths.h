#pragma once

#include <filesystem>

namespace eng {

// Where the app keeps its files. Safe to call from worker threads.
class AppPaths {
 public:
  // The persistent data folder: the one set by the command line's --data-dir, else
  // $XDG_DATA_HOME/cardlane, else ~/.local/share/cardlane. Created on first use; throws FileError when
  // it cannot be.
  static std::filesystem::path DataFolder();
  // --data-dir; an empty path returns to the default.
  static void SetDataFolder(const std::filesystem::path& folder);
  // The default DataFolder from the environment, not created.
  static std::filesystem::path DefaultDataFolder();

  // The built-in data shipped with the app: $CARDLANE_DATA_ROOT, else the install's data folder.
  static std::filesystem::path BuiltInDataRoot();
};

}  // namespace eng
