/*
 * Checks that Prefs keeps typed values in memory, writes them to its JSON file only on Save and
 * copes with files it cannot use. The usual pattern is to change one store, save it, and open a
 * second Prefs on the same path, which shows what really reached the disk. Damaged or unreadable
 * files are reported as warnings while the store is being constructed, so a CapturedLog has to
 * exist before the Prefs it watches. The last test covers the shared store that follows the
 * current data folder.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/AppPaths.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/TestFolders.h"

using eng::FileIO;
using eng::Prefs;

namespace {

// Collects platform warnings for one test; stderr stays quiet.
class CapturedLog {
 public:
  CapturedLog() {
    eng::Log::SetCapture([this](eng::LogLevel level, std::string_view line) {
      if (level == eng::LogLevel::Warning) warnings.emplace_back(line);
    });
  }
  // The capture holds a pointer to this object, so it must be removed before the warnings go away.
  ~CapturedLog() { eng::Log::SetCapture({}); }
  std::vector<std::string> warnings;
};

class PrefsTest : public testing::Test {
 protected:
  TempFolder folder;
  // Built from folder, which therefore has to be declared first.
  std::filesystem::path file = folder / "prefs.json";
};

TEST_F(PrefsTest, ValuesRoundTripThroughTheFile) {
  {
    // The block ends the writing store, so the values below can only come from the file.
    Prefs prefs(file);
    prefs.SetInt("mute-music", 1);
    prefs.SetInt("lowest", std::numeric_limits<int>::min());
    prefs.SetFloat("volume", 0.1f);
    prefs.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    prefs.SetFloat("inf", -std::numeric_limits<float>::infinity());
    prefs.SetString("name", "플레이어 \"one\"\n");
    prefs.SetString("", "empty key");
    prefs.Save();
  }
  const Prefs prefs(file);
  EXPECT_EQ(1, prefs.GetInt("mute-music"));
  EXPECT_EQ(std::numeric_limits<int>::min(), prefs.GetInt("lowest"));
  // Comparing bit patterns demands the very same float, not a near one.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(0.1f), std::bit_cast<std::uint32_t>(prefs.GetFloat("volume")));
  EXPECT_EQ(std::numeric_limits<float>::denorm_min(), prefs.GetFloat("tiny"));
  // NaN is unequal even to itself, so EXPECT_EQ could not check it.
  EXPECT_TRUE(std::isnan(prefs.GetFloat("nan")));
  EXPECT_EQ(-std::numeric_limits<float>::infinity(), prefs.GetFloat("inf"));
  EXPECT_EQ("플레이어 \"one\"\n", prefs.GetString("name"));
  EXPECT_EQ("empty key", prefs.GetString(""));
}

TEST_F(PrefsTest, MissingKeysAndOtherTypesGiveTheDefault) {
  FileIO::WriteText(file, R"({"int": 7, "float": 2.5, "text": "abc", "big": 99999999999, "flag": true,
                              "list": [1], "negative": -3})");
  const Prefs prefs(file);
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    const char* asString;
  };
  // An int also reads as a float, but 2.5 does not read as an int. 99999999999 is above the int
  // maximum of 2147483647, so GetInt gives the default instead of a cut-off number, while GetFloat
  // still returns it.
  const Case cases[] = {
      {"absent", -1, -1.0f, "default"}, {"int", 7, 7.0f, "default"},    {"float", -1, 2.5f, "default"},
      {"text", -1, -1.0f, "abc"},       {"big", -1, 99999999999.0f, "default"}, {"flag", -1, -1.0f, "default"},
      {"list", -1, -1.0f, "default"},   {"negative", -3, -3.0f, "default"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.asInt, prefs.GetInt(c.key, -1)) << c.key;
    EXPECT_EQ(c.asFloat, prefs.GetFloat(c.key, -1.0f)) << c.key;
    EXPECT_EQ(c.asString, prefs.GetString(c.key, "default")) << c.key;
  }
  EXPECT_EQ(0, prefs.GetInt("absent"));
  EXPECT_EQ("", prefs.GetString("absent"));
  // The key exists even though no getter here can return its boolean.
  EXPECT_TRUE(prefs.HasKey("flag"));
}

TEST_F(PrefsTest, DeleteAndSave) {
  Prefs prefs(file);
  prefs.SetInt("a", 1);
  prefs.SetInt("b", 2);
  EXPECT_TRUE(prefs.HasKey("a"));
  prefs.DeleteKey("a");
  prefs.DeleteKey("never there");
  EXPECT_FALSE(prefs.HasKey("a"));
  prefs.Save();
  // Each temporary Prefs reads the file afresh, so these lines see the saved state and not the
  // memory of prefs.
  EXPECT_FALSE(Prefs(file).HasKey("a"));
  EXPECT_EQ(2, Prefs(file).GetInt("b"));
  prefs.DeleteAll();
  prefs.Save();
  EXPECT_FALSE(Prefs(file).HasKey("b"));
  // A type change replaces the value.
  prefs.SetInt("k", 1);
  prefs.SetString("k", "one");
  // The old int must not linger behind the string: GetInt falls back to its default of 0.
  EXPECT_EQ(0, prefs.GetInt("k"));
  EXPECT_EQ("one", prefs.GetString("k"));
}

TEST_F(PrefsTest, NothingIsWrittenUntilSaveAndOnlyWhenChanged) {
  Prefs prefs(file);
  prefs.Save();
  EXPECT_FALSE(std::filesystem::exists(file));
  prefs.SetInt("x", 1);
  EXPECT_FALSE(std::filesystem::exists(file));
  prefs.Save();
  const auto written = std::filesystem::last_write_time(file);
  // Moving the time back an hour makes a rewrite visible however coarse the file system's clock
  // is.
  std::filesystem::last_write_time(file, written - std::chrono::hours(1));
  prefs.SetInt("x", 1);  // the same value
  prefs.Save();
  EXPECT_EQ(written - std::chrono::hours(1), std::filesystem::last_write_time(file));
}

TEST_F(PrefsTest, CorruptFileReadsAsEmptyAndIsKeptAsideOnSave) {
  // An object cut short and stray bytes are not valid JSON. The array, the string and null are
  // valid, but count as corrupt because the top level must be an object.
  const std::vector<std::string> corrupt = {"{\"mute-music\": 1", "[1, 2]", "\"text\"", "\xff\xfe garbage", "null"};
  for (const auto& text : corrupt) {
    SCOPED_TRACE(text);
    // Clears the copy kept by the previous round, so the check below sees this round's file.
    std::filesystem::remove(folder / "prefs.json.corrupt");
    FileIO::WriteText(file, text);
    CapturedLog log;
    Prefs prefs(file);
    EXPECT_FALSE(prefs.HasKey("mute-music"));
    // ASSERT stops here if nothing was logged, since the next line reads the first warning.
    ASSERT_EQ(1u, log.warnings.size());
    EXPECT_NE(log.warnings[0].find("corrupt"), std::string::npos) << log.warnings[0];
    // Reading and even changing values leaves the file alone until Save.
    prefs.SetInt("mute-fx", 1);
    EXPECT_EQ(text, FileIO::ReadText(file));
    prefs.Save();
    EXPECT_EQ(text, FileIO::ReadText(folder / "prefs.json.corrupt"));
    EXPECT_EQ(1, Prefs(file).GetInt("mute-fx"));
  }
}

TEST_F(PrefsTest, EmptyFileIsCorruptToo) {
  // Zero bytes are not a JSON document, so an empty file is not treated like an empty object.
  FileIO::WriteText(file, "");
  CapturedLog log;
  const Prefs prefs(file);
  EXPECT_EQ(1u, log.warnings.size());
}

TEST_F(PrefsTest, UnreadableFileWarnsAndSaveReportsTheFailure) {
  // A non-empty folder at the file's path makes both reading and replacing it fail.
  std::filesystem::create_directories(file / "in-the-way");
  CapturedLog log;
  Prefs prefs(file);
  EXPECT_EQ(1u, log.warnings.size());
  prefs.SetInt("x", 1);
  EXPECT_THROW(prefs.Save(), eng::FileError);
  EXPECT_EQ(1, prefs.GetInt("x"));  // still in memory; a later Save tries again
  std::filesystem::remove_all(file);
  // The failed Save must leave the change marked as unsaved, or this call would find nothing to
  // write.
  prefs.Save();
  EXPECT_EQ(1, Prefs(file).GetInt("x"));
}

TEST_F(PrefsTest, DefaultLivesInTheDataFolder) {
  eng::AppPaths::SetDataFolder(folder / "data");
  Prefs& prefs = Prefs::Default();
  EXPECT_EQ(folder / "data" / "prefs.json", prefs.File());
  EXPECT_EQ(&prefs, &Prefs::Default());
  prefs.SetInt("first", 1);

  // Another folder has settings of its own; the first folder's store stays usable.
  eng::AppPaths::SetDataFolder(folder / "other");
  Prefs& other = Prefs::Default();
  EXPECT_EQ(folder / "other" / "prefs.json", other.File());
  EXPECT_FALSE(other.HasKey("first"));
  EXPECT_EQ(prefs.GetInt("first"), 1);
  // This store still writes to the folder it was opened for, although the current data folder is
  // now other.
  prefs.Save();
  eng::AppPaths::SetDataFolder(folder / "data");
  EXPECT_EQ(Prefs::Default().GetInt("first"), 1) << "read back from the folder's file";
  // The fixture does not reset this process-wide setting, so the test does it before its folder
  // disappears.
  eng::AppPaths::SetDataFolder({});
}

}  // namespace
