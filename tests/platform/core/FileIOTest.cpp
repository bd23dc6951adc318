/*
 * Checks that FileIO replaces files whole, reads them back byte for byte and tells a missing file
 * from an unreadable one. Absence is an empty optional, while other failures throw FileError. Each
 * test works in its own TempFolder, and EntryCount shows whether a write left anything extra
 * behind.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/FileIO.h"
#include "platform/core/TestFolders.h"

using eng::FileError;
using eng::FileIO;

namespace {

// Counts direct entries only; what lies in subfolders is not included.
std::size_t EntryCount(const std::filesystem::path& folder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TEST(FileIO, MissingFileHasNoText) {
  const TempFolder folder;
  EXPECT_FALSE(FileIO::ReadText(folder / "absent.json").has_value());
}

TEST(FileIO, WriteThenReadKeepsEveryByte) {
  const TempFolder folder;
  const auto file = folder / "data.json";
  // The explicit length carries the string past its embedded NUL, where a constructor given only
  // the pointer would stop.
  const std::string text("{\"name\":\"한글\"}\n\0binary\xff", 24);
  FileIO::WriteText(file, text);
  EXPECT_EQ(text, FileIO::ReadText(file));
  FileIO::WriteText(file, "");
  EXPECT_EQ("", FileIO::ReadText(file));
  const std::string big(300 * 1024, 'x');
  FileIO::WriteText(file, big);
  EXPECT_EQ(big, FileIO::ReadText(file));
  // The temporary file is gone after each replace.
  EXPECT_EQ(1u, EntryCount(folder.Path()));
}

TEST(FileIO, FailedWriteLeavesTheOldFileAndNoTemporary) {
  const TempFolder folder;
  EXPECT_THROW(FileIO::WriteText(folder / "no-such-folder" / "file.txt", "x"), FileError);

  // A folder in the way of the rename.
  const auto blocked = folder / "blocked";
  std::filesystem::create_directory(blocked);
  // With something inside, the folder is not empty, so it cannot simply be replaced.
  std::filesystem::create_directory(blocked / "inside");
  EXPECT_THROW(FileIO::WriteText(blocked, "x"), FileError);
  EXPECT_TRUE(std::filesystem::is_directory(blocked));
  // The one entry is blocked itself, so neither failed write left a file or made the missing
  // folder.
  EXPECT_EQ(1u, EntryCount(folder.Path()));
}

TEST(FileIO, ReadingAFolderIsAnError) {
  const TempFolder folder;
  EXPECT_THROW(FileIO::ReadText(folder.Path()), FileError);
}

TEST(FileIO, UnreadableFileIsAnErrorNotAbsence) {
  const TempFolder folder;
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  const auto file = folder / "locked.txt";
  FileIO::WriteText(file, "secret");
  std::filesystem::permissions(file, std::filesystem::perms::none);
  // A try block instead of EXPECT_THROW, because the message must also name the file.
  try {
    FileIO::ReadText(file);
    FAIL() << "read a file without permission";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("locked.txt"), std::string::npos) << e.what();
  }
}

}  // namespace
