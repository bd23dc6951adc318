/*
 * Resolves the app's folders from an explicit choice, the environment and fallbacks. SetDataFolder
 * records a choice, and DataFolder turns it or the default into an existing folder and remembers
 * the result. The built-in root is looked up afresh on each call and is not checked for existence.
 */
#include "platform/core/AppPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/core/FileIO.h"

namespace eng {
namespace {

// Guards both paths below. An empty chosenFolder means the default; an empty createdFolder means
// nothing has been created since the last choice.
std::mutex dataFolderMutex;
std::filesystem::path chosenFolder;
std::filesystem::path createdFolder;

// An environment variable only when it holds an absolute path, as the XDG rules want.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

std::filesystem::path HomeFolder() {
  if (auto home = AbsoluteFromEnvironment("HOME"); !home.empty()) return home;
  std::string buffer(16 * 1024, '\0');
  passwd entry{};
  passwd* result = nullptr;
  // Falls back to the user database when HOME is unset or relative; the entry's strings live in
  // buffer, so the path is built before it goes away.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
      result->pw_dir != nullptr && result->pw_dir[0] == '/') {
    return result->pw_dir;
  }
  throw FileError("cannot find the home folder: HOME is not set");
}

}  // namespace

std::filesystem::path AppPaths::DefaultDataFolder() {
  std::filesystem::path base = AbsoluteFromEnvironment("XDG_DATA_HOME");
  if (base.empty()) base = HomeFolder() / ".local" / "share";
  return base / "cardlane";
}

void AppPaths::SetDataFolder(const std::filesystem::path& folder) {
  std::lock_guard lock(dataFolderMutex);
  // Made absolute now, so a later change of working directory cannot move the folder.
  chosenFolder = folder.empty() ? folder : std::filesystem::absolute(folder).lexically_normal();
  // Forgetting the cached folder makes the next DataFolder call create the new one.
  createdFolder.clear();
}

std::filesystem::path AppPaths::DataFolder() {
  std::lock_guard lock(dataFolderMutex);
  // Once created, the folder stays fixed: later changes to the environment have no effect until
  // SetDataFolder is called.
  if (!createdFolder.empty()) return createdFolder;
  const std::filesystem::path folder = chosenFolder.empty() ? DefaultDataFolder() : chosenFolder;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw FileError("cannot create the data folder " + folder.string() + ": " + error.message());
  if (!std::filesystem::is_directory(folder, error)) {
    throw FileError("cannot use the data folder " + folder.string() + ": not a folder");
  }
  createdFolder = folder;
  return createdFolder;
}

std::filesystem::path AppPaths::BuiltInDataRoot() {
  if (const char* root = std::getenv("CARDLANE_DATA_ROOT"); root != nullptr && root[0] != '\0') return root;
  return CARDLANE_DEFAULT_DATA_ROOT;
}

}  // namespace eng
