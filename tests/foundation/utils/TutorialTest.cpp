/*
 * Covers tutorial completion flags kept in a preferences file, and the conversion between enum
 * values and their names. The fixture gives each tutorial test a folder of its own, where Prefs
 * objects opened on the same path stand for successive runs of the game. The enum tests need no
 * files.
 */
#include "foundation/utils/Tutorial.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "foundation/EnumNames.h"
#include "platform/core/Prefs.h"

namespace {

class TutorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep concurrent test runs out of each other's folder.
    _dir = std::filesystem::temp_directory_path() /
           ("cardlane-tutorial-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(_dir);
  }
  void TearDown() override { std::filesystem::remove_all(_dir); }
  std::filesystem::path File() const { return _dir / "prefs.json"; }

 private:
  std::filesystem::path _dir;
};

TEST_F(TutorialTest, FlagsLiveUnderTheTutorialTypeNameAndSurviveARestart) {
  {
    eng::Prefs prefs(File());
    EXPECT_FALSE(Tutorial::IsCompleted(TutorialType::UseCard, prefs));
    Tutorial::SetComplete(TutorialType::UseCard, true, prefs);
    EXPECT_EQ(prefs.GetInt("tutorial_UseCard"), 1);
    EXPECT_TRUE(Tutorial::IsCompleted(TutorialType::UseCard, prefs));
    EXPECT_FALSE(Tutorial::IsCompleted(TutorialType::GameStart, prefs));
  }
  // The first Prefs object is gone by now, so what this one knows has to come from the file.
  eng::Prefs reopened(File());
  EXPECT_TRUE(Tutorial::IsCompleted(TutorialType::UseCard, reopened));
  Tutorial::SetComplete(TutorialType::UseCard, false, reopened);
  // The fallback of -1 tells a stored 0 from a key that was removed.
  EXPECT_EQ(reopened.GetInt("tutorial_UseCard", -1), 0);
  EXPECT_FALSE(Tutorial::IsCompleted(TutorialType::UseCard, reopened));
}

TEST_F(TutorialTest, OnlyTheValueOneCountsAsCompleted) {
  eng::Prefs prefs(File());
  prefs.SetInt("tutorial_Dual", 2);
  EXPECT_FALSE(Tutorial::IsCompleted(TutorialType::Dual, prefs));
  // Text "1" is not the number 1, so it does not count either.
  prefs.SetString("tutorial_Dual", "1");
  EXPECT_FALSE(Tutorial::IsCompleted(TutorialType::Dual, prefs));
}

TEST(EnumNames, NamesParseBackAndUnnamedValuesAreNumbers) {
  EXPECT_EQ(EnumNames::Name(TutorialType::GameStart), "GameStart");
  EXPECT_EQ(EnumNames::Name(BattleType::Practice), "Practice");
  // 150 has no name in the enum, so its digits are returned.
  EXPECT_EQ(EnumNames::Name(static_cast<StatusEffectType>(150)), "150");
  EXPECT_EQ(EnumNames::Parse<BattleType>("Coop"), BattleType::Coop);
  // Parsing is case-sensitive.
  EXPECT_FALSE(EnumNames::Parse<BattleType>("coop").has_value());
  EXPECT_FALSE(EnumNames::Parse<BattleType>("").has_value());
  for (const auto& [value, name] : EnumNames::Values<StatusEffectType>()) {
    EXPECT_EQ(EnumNames::Parse<StatusEffectType>(name), value) << name;
  }
}

}  // namespace
