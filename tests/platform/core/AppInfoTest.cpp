/*
 * Checks that eng::AppVersion holds exactly two dots, as in 1.2.3.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/AppInfo.h"

TEST(AppInfo, VersionIsDottedTriple) {
  const std::string version = eng::AppVersion;
  EXPECT_EQ(2, std::count(version.begin(), version.end(), '.'));
}
