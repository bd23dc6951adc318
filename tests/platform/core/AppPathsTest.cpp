/*
 * Checks how AppPaths picks the data folder and the built-in data root from the environment and
 * from an explicit override. The override set by SetDataFolder is shared by the whole process, so
 * the fixture clears it after each test. Environment changes go through ScopedEnv objects that
 * live as long as the block that needs them.
 */
#include <gtest/gtest.h>

#include "platform/core/AppPaths.h"
#include "platform/core/FileIO.h"
#include "platform/core/TestFolders.h"

using eng::AppPaths;

namespace {

class AppPathsTest : public testing::Test {
 protected:
  // The destructor body runs before the folder member is destroyed, so the override is gone before
  // the folder it may point to.
  ~AppPathsTest() override { AppPaths::SetDataFolder({}); }
  TempFolder folder;
};

TEST_F(AppPathsTest, DefaultFollowsXdgDataHome) {
  const ScopedEnv xdg("XDG_DATA_HOME", (folder / "xdg").string());
  EXPECT_EQ(folder / "xdg" / "cardlane", AppPaths::DefaultDataFolder());
}

TEST_F(AppPathsTest, DefaultFallsBackToHomeWhenXdgIsUnsetOrRelative) {
  const ScopedEnv home("HOME", folder.Path().string());
  for (const std::optional<std::string>& xdg : {std::optional<std::string>{}, std::optional<std::string>{"relative"},
                                               std::optional<std::string>{""}}) {
    const ScopedEnv env("XDG_DATA_HOME", xdg);
    EXPECT_EQ(folder / ".local" / "share" / "cardlane", AppPaths::DefaultDataFolder()) << xdg.value_or("(unset)");
  }
}

TEST_F(AppPathsTest, DataFolderIsCreatedOnDemand) {
  const ScopedEnv xdg("XDG_DATA_HOME", (folder / "deep" / "xdg").string());
  AppPaths::SetDataFolder({});
  const auto data = AppPaths::DataFolder();
  EXPECT_EQ(folder / "deep" / "xdg" / "cardlane", data);
  EXPECT_TRUE(std::filesystem::is_directory(data));
}

TEST_F(AppPathsTest, CommandLineFolderWins) {
  const ScopedEnv xdg("XDG_DATA_HOME", (folder / "xdg").string());
  // The path takes a detour on purpose: chosen/../chosen must come back as plain chosen.
  AppPaths::SetDataFolder(folder / "chosen" / ".." / "chosen");
  EXPECT_EQ(folder / "chosen", AppPaths::DataFolder());
  EXPECT_TRUE(std::filesystem::is_directory(folder / "chosen"));
  AppPaths::SetDataFolder({});
  EXPECT_EQ(folder / "xdg" / "cardlane", AppPaths::DataFolder());
}

TEST_F(AppPathsTest, UnusableDataFolderThrows) {
  eng::FileIO::WriteText(folder / "file", "not a folder");
  AppPaths::SetDataFolder(folder / "file");
  EXPECT_THROW(AppPaths::DataFolder(), eng::FileError);
  // A path below a regular file cannot be created either. SetDataFolder accepts both paths; the
  // error comes from DataFolder.
  AppPaths::SetDataFolder(folder / "file" / "below");
  EXPECT_THROW(AppPaths::DataFolder(), eng::FileError);
}

TEST_F(AppPathsTest, BuiltInDataRoot) {
  {
    // The inner block ends this setting before the variable is unset below.
    const ScopedEnv root("CARDLANE_DATA_ROOT", folder.Path().string());
    EXPECT_EQ(folder.Path(), AppPaths::BuiltInDataRoot());
  }
  const ScopedEnv root("CARDLANE_DATA_ROOT", std::nullopt);
  EXPECT_EQ(std::filesystem::path(CARDLANE_SOURCE_DIR) / "data", AppPaths::BuiltInDataRoot());
}

}  // namespace
