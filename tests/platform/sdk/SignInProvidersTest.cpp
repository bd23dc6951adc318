#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sdk/AppleSignIn.h"
#include "platform/sdk/FakeAppleSignIn.h"
#include "platform/sdk/FakeGoogleSignIn.h"
#include "platform/sdk/ManualScheduler.h"
#include "platform/sdk/SdkTestSupport.h"
#include "platform/sdk/UnavailableGoogleSignIn.h"

namespace {

using sdk::AppleCredential;
using sdk::AppleError;
using sdk::GoogleAccount;
using sdk::GoogleSignInStatus;
using sdktest::Reports;
using testing::HasSubstr;

// What an Apple login reported: credentials' users and errors' reasons, in order.
struct AppleReports {
  // Both callbacks point back at this object, so it must stay alive until the last Update has
  // delivered.
  sdk::AppleSignIn::SuccessCallback Success() {
    return [this](const AppleCredential& c) { users.push_back(c.user); };
  }
  sdk::AppleSignIn::ErrorCallback Error() {
    return [this](const AppleError& e) { reasons.push_back(e.localizedFailureReason); };
  }
  std::vector<std::string> users, reasons;
};

TEST(UnavailableGoogleSignIn, FailsOnceWithAReasonThePlayerCanRead) {
  auto scheduler = std::make_shared<sdk::ManualScheduler>();
  sdk::UnavailableGoogleSignIn google(scheduler);
  google.Configure({"web-client", true, false});
  EXPECT_EQ(google.Configuration()->webClientId, "web-client");
  Reports<GoogleAccount> signIn;
  google.SignInAsync(signIn.Callback());
  EXPECT_EQ(signIn.Count(), 0u);
  scheduler->RunUntilIdle();
  ASSERT_EQ(signIn.Count(), 1u);
  const auto errors = signIn.Only().Error().Flatten();
  // Flatten is expected to give one error, so the reason shown to the player is not hidden behind
  // others.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].kind, sdk::TaskErrorKind::GoogleSignIn);
  EXPECT_EQ(errors[0].googleStatus, GoogleSignInStatus::Unavailable);
  EXPECT_THAT(errors[0].message, HasSubstr("not available"));
}

TEST(UnavailableAppleSignIn, FailsOnceAtTheNextUpdate) {
  sdk::UnavailableAppleSignIn apple;
  EXPECT_FALSE(apple.IsSupported());
  AppleReports reports;
  apple.LoginWithAppleId({true, true, "nonce"}, reports.Success(), reports.Error());
  EXPECT_TRUE(reports.reasons.empty()) << "never inside the call";
  apple.Update();
  // The second update shows that a delivered failure is forgotten and not reported again.
  apple.Update();
  EXPECT_TRUE(reports.users.empty());
  ASSERT_EQ(reports.reasons.size(), 1u);
  EXPECT_THAT(reports.reasons[0], HasSubstr("not available"));
}

TEST(FakeGoogleSignIn, ReportsScriptedResultsThenSucceeds) {
  auto scheduler = std::make_shared<sdk::ManualScheduler>();
  sdk::FakeGoogleSignIn google(scheduler);
  // Scripted results are used up in order, one per sign-in. The third call finds none left and
  // gets the default success, whose token ends in 3 because scripted calls are counted too.
  google.Script(sdk::TaskResult<GoogleAccount>::Canceled());
  google.ScriptStatus(GoogleSignInStatus::NetworkError, "offline");
  Reports<GoogleAccount> signIns;
  for (int i = 0; i < 3; ++i) google.SignInAsync(signIns.Callback());
  scheduler->RunUntilIdle();
  ASSERT_EQ(signIns.Count(), 3u);
  EXPECT_TRUE(signIns.results[0].IsCanceled());
  EXPECT_EQ(signIns.results[1].Error().Flatten().at(0).googleStatus, GoogleSignInStatus::NetworkError);
  EXPECT_EQ(signIns.results[2].Value().idToken, "google-id-token-3");
  google.SignOut();
  EXPECT_EQ(google.SignInCount(), 3);
  EXPECT_EQ(google.SignOutCount(), 1);
}

TEST(FakeAppleSignIn, ReportsEachLoginOnceAndKeepsItsArguments) {
  sdk::FakeAppleSignIn apple;
  AppleCredential named{"apple-kim", {'t'}, {'c'}, sdk::PersonName{"Min", "", "Kim", ""}, "kim@example.com"};
  apple.Script(named);
  apple.Script(AppleError{1001, "The user canceled the sign-in"});
  AppleReports reports;
  // All three logins are pending before the first update. The first and third land in users and
  // the second in reasons, and the further update must not repeat any of them.
  for (int i = 0; i < 3; ++i)
    apple.LoginWithAppleId({true, false, "hashed-" + std::to_string(i)}, reports.Success(), reports.Error());
  apple.Update();
  apple.Update();
  EXPECT_THAT(reports.users, testing::ElementsAre("apple-kim", "apple-user-3"));
  EXPECT_THAT(reports.reasons, testing::ElementsAre("The user canceled the sign-in"));
  ASSERT_EQ(apple.Logins().size(), 3u);
  // Logins are indexed from zero here while the default user is numbered from one, so "hashed-2"
  // and "apple-user-3" belong to the same login.
  EXPECT_EQ(apple.Logins()[2].nonce, "hashed-2");
  // Empty name parts are skipped along with their spaces, so the blank middle part leaves one
  // space between the names, and a name with no parts gives an empty text.
  EXPECT_EQ(named.fullName->Formatted(), "Min Kim");
  EXPECT_EQ(sdk::PersonName{}.Formatted(), "");
}

}  // namespace
