/*
 * Runs the local auth service over a temporary folder, a clock the tests move and a scheduler they
 * drain by hand, so that reports and expiry come at chosen moments. A test starts a call, runs the
 * scheduler until idle and then reads the collected Reports. Making a second service over the same
 * user file plays the part of a restarted program, which shows what was kept on disk and what
 * lived in memory only.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/Clock.h"
#include "platform/core/FileIO.h"
#include "platform/core/TestFolders.h"
#include "platform/sdk/IdToken.h"
#include "platform/sdk/LocalAuthService.h"
#include "platform/sdk/ManualScheduler.h"
#include "platform/sdk/SdkTestSupport.h"
#include "platform/sdk/Settings.h"

namespace {

using sdk::AuthError;
using sdk::AuthUser;
using sdk::LocalAuthService;
using sdktest::FirstAuthError;
using sdktest::FirstMessage;
using sdktest::Reports;
using sdktest::ReportsOf;
using sdktest::TestKey;
using testing::HasSubstr;

class LocalAuthServiceTest : public testing::Test {
 protected:
  // Each service made here shares the fixture's user file and scheduler. Passing nullopt leaves
  // the signing key unset in the options, so the service has to find one through the environment.
  std::unique_ptr<LocalAuthService> Make(std::optional<std::string> key = TestKey) {
    sdk::LocalAuthOptions options;
    options.userFile = UserFile();
    options.signingKey = std::move(key);
    options.scheduler = scheduler;
    return std::make_unique<LocalAuthService>(options);
  }
  std::filesystem::path UserFile() const { return folder / "auth-user.json"; }

  // Signs in anonymously and hands back the identity.
  AuthUser SignIn(LocalAuthService& service) {
    // The callback holds a pointer to this collector, so it has to stay alive until the scheduler
    // has run.
    Reports<AuthUser> signIn;
    service.SignInAnonymouslyAsync(signIn.Callback());
    scheduler->RunUntilIdle();
    return signIn.Only().Value();
  }
  // Drains the scheduler before reading. Only() goes through at(0), so a call that never reported
  // throws here instead of returning an empty token.
  std::string Token(LocalAuthService& service, bool forceRefresh) {
    Reports<std::string> token;
    service.GetIdTokenAsync(forceRefresh, token.Callback());
    scheduler->RunUntilIdle();
    return token.Only().Value();
  }
  // Token times are whole seconds while the clock counts milliseconds, so 1'700'000'000'000
  // becomes 1'700'000'000.
  std::int64_t NowSeconds() const { return clock.UnixMillis() / 1000; }

  TempFolder folder;
  std::shared_ptr<sdk::ManualScheduler> scheduler = std::make_shared<sdk::ManualScheduler>();
  // Declared before the guard that refers to it: members are destroyed in reverse order, so the
  // clock outlives its own installation.
  eng::ManualClock clock{1'700'000'000'000};
  eng::ScopedClock installed{clock};
};

TEST_F(LocalAuthServiceTest, AnAnonymousIdentityReportsOnceAndOutlivesARestart) {
  auto service = Make();
  Reports<AuthUser> signIn;
  service->SignInAnonymouslyAsync(signIn.Callback());
  EXPECT_EQ(signIn.Count(), 0u) << "never inside the call";
  scheduler->RunUntilIdle();
  ASSERT_EQ(signIn.Count(), 1u);
  const AuthUser user = signIn.Only().Value();
  EXPECT_TRUE(user.isAnonymous);
  EXPECT_EQ(user.uid.size(), 32u);
  EXPECT_EQ(service->CurrentUser(), user);

  const std::string token = Token(*service, false);
  const std::string file = eng::FileIO::ReadText(UserFile()).value();
  EXPECT_THAT(file, HasSubstr(user.uid));
  // Only the part after the last dot is searched for, because that is the signature, without which
  // the other two parts are no valid token.
  EXPECT_THAT(file, testing::Not(HasSubstr(token.substr(token.rfind('.') + 1)))) << "no token in a plain file";
  EXPECT_THAT(file, testing::Not(HasSubstr(TestKey)));

  // The first service is still alive here, so the second can know the identity only from the user
  // file.
  auto restarted = Make();
  EXPECT_EQ(restarted->CurrentUser(), user);
  EXPECT_EQ(SignIn(*restarted).uid, user.uid) << "signing in anonymously again keeps the identity";
}

TEST_F(LocalAuthServiceTest, MintsTokensTheServerVerifiesAndRefreshesThemWhenAsked) {
  auto service = Make();
  const AuthUser user = SignIn(*service);
  const std::string token = Token(*service, false);
  const sdk::IdTokenClaims claims = sdk::IdToken::Verify(token, TestKey, NowSeconds());
  EXPECT_EQ(claims.uid, user.uid);
  EXPECT_EQ(claims.provider, "anonymous");
  EXPECT_EQ(claims.expiresAt - claims.issuedAt, 3600);

  EXPECT_EQ(Token(*service, false), token) << "a fresh token is reused";
  const std::string forced = Token(*service, true);
  // The clock has not moved, so both tokens have the same issue and expiry times. HMAC gives equal
  // output for equal input, which means that some other claim has to differ between them.
  EXPECT_NE(forced, token) << "a forced refresh mints a new one, also within the same second";
  EXPECT_EQ(sdk::IdToken::Verify(forced, TestKey, NowSeconds()).uid, user.uid);

  // Leaves the forced token one second less than the refresh margin to live, just inside the range
  // where an unforced request has to replace it.
  clock.Advance(3600 - LocalAuthService::TokenRefreshMarginSeconds + 1);
  const std::string nearExpiry = Token(*service, false);
  EXPECT_NE(nearExpiry, forced) << "a token about to run out is minted again";
  // Adding the margin to the advanced clock lands at 3601 seconds after the forced token was
  // issued, one past its lifetime of 3600. The new token starts its own hour at the advanced time,
  // so it still verifies 3599 seconds later.
  EXPECT_THROW(sdk::IdToken::Verify(forced, TestKey, NowSeconds() + LocalAuthService::TokenRefreshMarginSeconds),
               sdk::TokenError);
  EXPECT_NO_THROW(sdk::IdToken::Verify(nearExpiry, TestKey, NowSeconds() + 3599));
}

TEST_F(LocalAuthServiceTest, WithoutAUsableKeyNoIdentityIsMadeAndNoTokenMinted) {
  const TempFolder keys;
  eng::FileIO::WriteText(keys / "short", "short\n");
  // Each row names the text its message must contain, so that the person who set up the key can
  // tell a missing one from a short one or from a wrong path.
  const struct {
    const char* name;
    std::optional<std::string> key, keyFile;
    const char* why;
  } cases[] = {
      {"nothing set", std::nullopt, std::nullopt, sdk::Settings::AuthKeyVariable},
      {"short key", "short", std::nullopt, "too short"},
      {"short key file", std::nullopt, (keys / "short").string(), "too short"},
      {"missing key file", std::nullopt, (keys / "absent").string(), "does not exist"},
  };
  for (const auto& c : cases) {
    // Both variables are pinned in each round, also to nullopt, so that a key set on the machine
    // running the tests cannot decide the outcome. They are in place before the service is made
    // and stay until its call has reported.
    ScopedEnv key(sdk::Settings::AuthKeyVariable, c.key);
    ScopedEnv keyFile(sdk::Settings::AuthKeyFileVariable, c.keyFile);
    auto service = Make(std::nullopt);
    Reports<AuthUser> signIn;
    service->SignInAnonymouslyAsync(signIn.Callback());
    scheduler->RunUntilIdle();
    ASSERT_EQ(signIn.Count(), 1u) << c.name;
    EXPECT_EQ(FirstAuthError(signIn.Only()), AuthError::OperationNotAllowed) << c.name;
    EXPECT_THAT(FirstMessage(signIn.Only()), HasSubstr(c.why)) << c.name;
    // A missing key stops the sign-in itself, not just the later token, so no identity is left
    // behind that could never prove itself.
    EXPECT_FALSE(service->CurrentUser()) << c.name;
  }

  // An identity kept from a run that had a key gets no token from a run without one.
  SignIn(*Make());
  ScopedEnv noKey(sdk::Settings::AuthKeyVariable, std::nullopt);
  ScopedEnv noKeyFile(sdk::Settings::AuthKeyFileVariable, std::nullopt);
  auto keyless = Make(std::nullopt);
  // Loading the kept identity needs no key; only minting a token does. Without this check the
  // fault below could just as well come from having no user.
  ASSERT_TRUE(keyless->CurrentUser());
  Reports<std::string> token;
  keyless->GetIdTokenAsync(true, token.Callback());
  scheduler->RunUntilIdle();
  ASSERT_EQ(token.Count(), 1u);
  EXPECT_EQ(FirstAuthError(token.Only()), AuthError::OperationNotAllowed);
}

TEST_F(LocalAuthServiceTest, TheKeyComesFromTheEnvironmentOrItsFile) {
  const TempFolder keys;
  const std::string fileKey = "a-key-kept-in-a-file-0123456789abcdef";
  // The file ends in CRLF while the expected key does not, so the token verifies only if the line
  // ending is stripped before signing.
  eng::FileIO::WriteText(keys / "key", fileKey + "\r\n");
  // The two keys differ, so the one that verifies the token shows which source was used. In the
  // last row both are set and the variable wins over the file.
  const struct {
    std::optional<std::string> key, keyFile;
    std::string expected;
  } cases[] = {
      {TestKey, std::nullopt, TestKey},
      {std::nullopt, (keys / "key").string(), fileKey},
      {TestKey, (keys / "key").string(), TestKey},
  };
  for (const auto& c : cases) {
    ScopedEnv key(sdk::Settings::AuthKeyVariable, c.key);
    ScopedEnv keyFile(sdk::Settings::AuthKeyFileVariable, c.keyFile);
    auto service = Make(std::nullopt);
    // The user file stays between rounds, so later rounds continue with the identity of the first
    // and only the signing key changes.
    SignIn(*service);
    EXPECT_NO_THROW(sdk::IdToken::Verify(Token(*service, true), c.expected, NowSeconds())) << c.expected;
  }
}

TEST_F(LocalAuthServiceTest, EveryCallOnNoIdentityFaultsOnce) {
  auto service = Make();
  using Codes = std::vector<sdktest::Reported>;
  // Calls with different result types are brought to one shape: ReportsOf drains the scheduler and
  // returns one entry per report. Matching against a single element therefore checks the error
  // code and also that nothing was reported twice.
  const std::pair<const char*, std::function<Codes()>> calls[] = {
      {"link",
       [&] {
         return ReportsOf<AuthUser>(
             *scheduler, [&](auto then) { service->LinkWithCredentialAsync(sdk::Credential::Google("t"), then); });
       }},
      {"unlink",
       [&] {
         return ReportsOf<AuthUser>(*scheduler,
                                    [&](auto then) { service->UnlinkAsync(sdk::ProviderIds::Google, then); });
       }},
      {"reload",
       [&] { return ReportsOf<std::monostate>(*scheduler, [&](auto then) { service->ReloadUserAsync(then); }); }},
      {"display name",
       [&] {
         return ReportsOf<std::monostate>(*scheduler, [&](auto then) { service->UpdateDisplayNameAsync("Kim", then); });
       }},
      {"token",
       [&] { return ReportsOf<std::string>(*scheduler, [&](auto then) { service->GetIdTokenAsync(true, then); }); }},
  };
  for (const auto& [name, call] : calls)
    EXPECT_THAT(call(), testing::ElementsAre(sdktest::Reported::Fault(AuthError::NoSignedInUser))) << name;
}

TEST_F(LocalAuthServiceTest, ProvidersBeyondReachFaultWithAReason) {
  auto service = Make();
  Reports<AuthUser> google;
  service->SignInWithCredentialAsync(sdk::Credential::Google("google-token"), google.Callback());
  // Linking and unlinking need a signed-in user, or they would fault with NoSignedInUser before
  // the provider is looked at. This also drains the scheduler, so the Google sign-in started above
  // reports here.
  SignIn(*service);
  Reports<AuthUser> apple;
  service->LinkWithCredentialAsync(sdk::Credential::OAuth(std::string(sdk::ProviderIds::Apple), "t", "n", "c"),
                                   apple.Callback());
  Reports<AuthUser> unlink;
  service->UnlinkAsync(sdk::ProviderIds::Google, unlink.Callback());
  scheduler->RunUntilIdle();

  ASSERT_EQ(google.Count(), 1u);
  EXPECT_EQ(FirstAuthError(google.Only()), AuthError::ProviderUnavailable);
  EXPECT_THAT(FirstMessage(google.Only()), HasSubstr("google.com"));
  // The message names the provider but must not carry the credential, since error texts tend to
  // end up in logs.
  EXPECT_THAT(FirstMessage(google.Only()), testing::Not(HasSubstr("google-token")));
  ASSERT_EQ(apple.Count(), 1u);
  EXPECT_EQ(FirstAuthError(apple.Only()), AuthError::ProviderUnavailable);
  ASSERT_EQ(unlink.Count(), 1u);
  EXPECT_EQ(FirstAuthError(unlink.Only()), AuthError::NoSuchProvider);
  // Three failed calls must leave the anonymous identity as it was.
  EXPECT_TRUE(service->CurrentUser()->isAnonymous);
}

TEST_F(LocalAuthServiceTest, TheUserFileHoldsTheUidAndNothingElse) {
  auto service = Make();
  const AuthUser user = SignIn(*service);
  Reports<> rename;
  service->UpdateDisplayNameAsync("Lee", rename.Callback());
  scheduler->RunUntilIdle();
  ASSERT_EQ(rename.Count(), 1u);
  EXPECT_TRUE(rename.Only().IsCompletedSuccessfully());
  EXPECT_EQ(service->CurrentUser()->displayName, "Lee");
  // The whole object is compared, so any further field written to the file fails the test, the new
  // display name included.
  EXPECT_EQ(nlohmann::json::parse(eng::FileIO::ReadText(UserFile()).value()), (nlohmann::json{{"uid", user.uid}}));
  EXPECT_EQ(Make()->CurrentUser(), user) << "the name lived for the run only";

  // Extra fields in the file are tolerated and only the uid is taken from it.
  eng::FileIO::WriteText(UserFile(), R"({"uid":"kept-uid","displayName":"Kim","providers":[]})");
  EXPECT_EQ(Make()->CurrentUser()->uid, "kept-uid");
  // An empty uid, one with a space, one that is a number and a file that is no object are all
  // valid JSON, so the refusal rests on checking the content, not on the parser. The file is
  // written anew each round, whatever the round before did to it.
  for (const char* bad : {R"({"uid":""})", R"({"uid":"has space"})", R"({"uid":7})", R"([])"}) {
    eng::FileIO::WriteText(UserFile(), bad);
    EXPECT_FALSE(Make()->CurrentUser()) << bad;
  }
}

TEST_F(LocalAuthServiceTest, ReloadNoticesAnIdentityThatIsNoLongerKept) {
  const struct {
    const char* name;
    // Runs after the sign-in and behind the service's back, so that the file and the identity in
    // memory disagree when the reload starts.
    std::function<void()> change;
    AuthError expected;
  } cases[] = {
      {"unchanged", [] {}, AuthError::None},
      {"removed", [&] { std::filesystem::remove(UserFile()); }, AuthError::UserNotFound},
      {"another identity", [&] { eng::FileIO::WriteText(UserFile(), R"({"uid":"other"})"); },
       AuthError::InvalidUserToken},
      {"corrupt", [&] { eng::FileIO::WriteText(UserFile(), "{"); }, AuthError::InvalidUserToken},
  };
  for (const auto& c : cases) {
    // Clears what the round before left; otherwise the service would start from "other" or from a
    // corrupt file. Removing a file that is not there is no error.
    std::filesystem::remove(UserFile());
    auto service = Make();
    SignIn(*service);
    c.change();
    Reports<> reload;
    service->ReloadUserAsync(reload.Callback());
    scheduler->RunUntilIdle();
    ASSERT_EQ(reload.Count(), 1u) << c.name;
    // FirstAuthError returns None for a result that is not faulted, which lets the unchanged row
    // share this check.
    EXPECT_EQ(FirstAuthError(reload.Only()), c.expected) << c.name;
    // A reload that fails also signs the user out; only the unchanged identity stays.
    EXPECT_EQ(service->CurrentUser().has_value(), c.expected == AuthError::None) << c.name;
  }
}

TEST_F(LocalAuthServiceTest, ACorruptUserFileIsKeptAside) {
  // JSON cut off in the middle. Its exact text is compared below, to show that the broken content
  // is preserved for inspection.
  eng::FileIO::WriteText(UserFile(), "{\"uid\": 12");
  auto service = Make();
  EXPECT_FALSE(service->CurrentUser());
  EXPECT_EQ(eng::FileIO::ReadText(UserFile().string() + ".corrupt"), "{\"uid\": 12");
  // Signing in writes a fresh user file at the old path and must leave the copy beside it alone.
  SignIn(*service);
  EXPECT_EQ(eng::FileIO::ReadText(UserFile().string() + ".corrupt"), "{\"uid\": 12") << "a new sign-in keeps it";
}

TEST_F(LocalAuthServiceTest, AnIdentityThatCannotBeKeptIsNotSignedIn) {
  // A plain file where a folder is needed makes the write fail even for a user with full rights,
  // which permission bits would not.
  eng::FileIO::WriteText(folder / "not-a-folder", "");
  sdk::LocalAuthOptions options;
  options.userFile = folder / "not-a-folder" / "auth-user.json";
  options.signingKey = TestKey;
  options.scheduler = scheduler;
  LocalAuthService service(options);
  Reports<AuthUser> signIn;
  service.SignInAnonymouslyAsync(signIn.Callback());
  scheduler->RunUntilIdle();
  ASSERT_EQ(signIn.Count(), 1u);
  EXPECT_EQ(FirstAuthError(signIn.Only()), AuthError::Failure);
  EXPECT_THAT(FirstMessage(signIn.Only()), HasSubstr("cannot be kept"));
  // The identity must not live in memory alone, or it would silently change at the next start.
  EXPECT_FALSE(service.CurrentUser());
}

TEST_F(LocalAuthServiceTest, SignOutForgetsTheIdentityForGood) {
  auto service = Make();
  const AuthUser first = SignIn(*service);
  service->SignOut();
  EXPECT_FALSE(service->CurrentUser());
  EXPECT_FALSE(std::filesystem::exists(UserFile()));
  // A service made afterwards finds nothing either, so the sign-out reached the disk and not just
  // this instance.
  EXPECT_FALSE(Make()->CurrentUser());
  EXPECT_NE(SignIn(*service).uid, first.uid) << "the next anonymous sign-in is a new identity";
}

}  // namespace
