/*
 * Checks how start-up services take their inputs and report back. Attribution reads its token and
 * secret from environment variables through a config object, and the social SDK finishes
 * initialising only when the test runs the scheduler it was given.
 */
#include <gtest/gtest.h>

#include "platform/core/TestFolders.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/ManualScheduler.h"
#include "platform/sdk/Settings.h"
#include "platform/sdk/SocialSdk.h"

namespace {

TEST(Attribution, TakesItsTokenAndSecretFromTheSettings) {
  ScopedEnv token(sdk::Settings::AttributionTokenVariable, "abcdef123456");
  // A secret with no value must yield an empty string in the config, not an error, and Start still
  // has to work with it.
  ScopedEnv secret(sdk::Settings::AttributionSecretVariable, std::nullopt);
  const auto config = sdk::AttributionConfig::FromSettings();
  EXPECT_EQ(config.appToken, "abcdef123456");
  EXPECT_EQ(config.appSecret, "");
  sdk::NullAttribution attribution;
  attribution.Start(config);
  EXPECT_TRUE(attribution.IsStarted());
}

TEST(NullSocialSdk, InitialisesThenReportsOnceLater) {
  auto scheduler = std::make_shared<sdk::ManualScheduler>();
  sdk::NullSocialSdk social(scheduler);
  int reports = 0;
  // The callback adds 1 if the SDK already counts as initialised when it runs and 100 if not, so a
  // total of exactly 1 proves both a single call and the right order.
  social.Initialize([&] { reports += social.IsInitialized() ? 1 : 100; });
  EXPECT_EQ(reports, 0);
  scheduler->RunUntilIdle();
  EXPECT_EQ(reports, 1);
  social.ActivateApp();
  EXPECT_EQ(social.Activations(), 1);
}

}  // namespace
