/*
 * Drives the fake sign-in service and checks what it reports, how often, and what happens to the
 * current user. Calls put their answers on a manual scheduler, so a test starts operations, runs
 * the scheduler and then reads the reports. Scripted outcomes queue up per operation and are used
 * one per call; with none left, a call succeeds. Refusals that follow from the state, such as
 * nobody being signed in, come before the script and do not use it up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/sdk/FakeAuthService.h"
#include "platform/sdk/ManualScheduler.h"
#include "platform/sdk/SdkTestSupport.h"

namespace {

using sdk::AuthError;
using sdk::AuthUser;
using sdk::Credential;
using sdk::FakeAuthOutcome;
using sdk::ProviderIds;
using Operation = sdk::FakeAuthService::Operation;
using sdktest::Reported;
using sdktest::Reports;
using sdktest::ReportsOf;
using testing::ElementsAre;

// The outcome test loops over this list, so a new operation has to be added here and in Call to be
// covered.
const Operation kOperations[] = {
    Operation::SignInAnonymously, Operation::SignInWithCredential, Operation::LinkWithCredential, Operation::Unlink,
    Operation::ReloadUser,        Operation::UpdateDisplayName,    Operation::GetIdToken};

// Has Google linked and Apple not, so unlinking Google and linking Apple are both allowed from
// this state.
AuthUser GoogleUser() { return {"user-google", "Kim", false, {{std::string(ProviderIds::Google), "g-1", "Kim", ""}}}; }

Credential AppleCredential() {
  return Credential::OAuth(std::string(ProviderIds::Apple), "apple-token", "nonce", "code");
}

class FakeAuthServiceTest : public testing::Test {
 protected:
  // One call of the operation: sign-ins and links with an Apple credential, unlinks of Google.
  std::vector<Reported> Call(Operation operation) {
    // The operations answer with different types: a user, a token or nothing. ReportsOf reduces
    // them all to Reported, which lets one table of outcomes serve every operation.
    switch (operation) {
      case Operation::SignInAnonymously:
        return ReportsOf<AuthUser>(*scheduler, [&](auto then) { fake.SignInAnonymouslyAsync(then); });
      case Operation::SignInWithCredential:
        return ReportsOf<AuthUser>(*scheduler,
                                   [&](auto then) { fake.SignInWithCredentialAsync(AppleCredential(), then); });
      case Operation::LinkWithCredential:
        return ReportsOf<AuthUser>(*scheduler,
                                   [&](auto then) { fake.LinkWithCredentialAsync(AppleCredential(), then); });
      case Operation::Unlink:
        return ReportsOf<AuthUser>(*scheduler, [&](auto then) { fake.UnlinkAsync(ProviderIds::Google, then); });
      case Operation::ReloadUser:
        return ReportsOf<std::monostate>(*scheduler, [&](auto then) { fake.ReloadUserAsync(then); });
      case Operation::UpdateDisplayName:
        return ReportsOf<std::monostate>(*scheduler, [&](auto then) { fake.UpdateDisplayNameAsync("Lee", then); });
      case Operation::GetIdToken:
        return ReportsOf<std::string>(*scheduler, [&](auto then) { fake.GetIdTokenAsync(true, then); });
    }
    // Reached only for a value outside the listed operations; the empty list then fails the
    // caller's ElementsAre.
    return {};
  }

  // Must stay above fake: members are initialised in the order of declaration, and fake is built
  // from this pointer.
  std::shared_ptr<sdk::ManualScheduler> scheduler = std::make_shared<sdk::ManualScheduler>();
  sdk::FakeAuthService fake{scheduler};
};

TEST_F(FakeAuthServiceTest, EveryOperationReportsEachOutcomeExactlyOnce) {
  // An empty script means that nothing is queued, which must behave like a scripted success.
  const struct {
    const char* name;
    std::optional<FakeAuthOutcome> script;
    Reported expected;
  } outcomes[] = {
      {"unscripted", std::nullopt, Reported::Success()},
      {"success", FakeAuthOutcome::Success(), Reported::Success()},
      {"canceled", FakeAuthOutcome::Canceled(), Reported::Canceled()},
      {"network failure", FakeAuthOutcome::Failed(AuthError::NetworkRequestFailed),
       Reported::Fault(AuthError::NetworkRequestFailed)},
      {"credential in use", FakeAuthOutcome::CredentialAlreadyInUse(),
       Reported::Fault(AuthError::CredentialAlreadyInUse)},
  };
  for (const Operation operation : kOperations) {
    for (const auto& outcome : outcomes) {
      const auto name = testing::Message() << "operation " << static_cast<int>(operation) << ", " << outcome.name;
      // Restored for each row because a success changes the user. After a successful Unlink, for
      // example, the next one would be refused with NoSuchProvider before reaching its script.
      fake.SetCurrentUser(GoogleUser());
      if (outcome.script) fake.Script(operation, *outcome.script);
      // The count runs on across rows, so the difference is checked rather than the total.
      const int callsBefore = fake.Calls(operation);
      // ElementsAre with one element fails on a missing report as well as on a second one.
      EXPECT_THAT(Call(operation), ElementsAre(outcome.expected)) << name;
      EXPECT_EQ(fake.Calls(operation), callsBefore + 1) << name;
      if (outcome.expected != Reported::Success()) {
        EXPECT_EQ(fake.CurrentUser(), GoogleUser()) << name << ": changed nothing";
      }
    }
  }
}

TEST_F(FakeAuthServiceTest, ReportsOnlyThroughTheScheduler) {
  Reports<AuthUser> signIn;
  fake.SignInAnonymouslyAsync(signIn.Callback());
  // Nothing may be reported inside the call itself, so callers can rely on the callback coming
  // later.
  EXPECT_EQ(signIn.Count(), 0u);
  EXPECT_EQ(scheduler->RunUntilIdle(), 1u);
  EXPECT_EQ(signIn.Count(), 1u);
  fake.SignInAnonymouslyAsync(nullptr);  // nobody listening is fine
  // With no callback there is nothing to deliver, so the scheduler finds no task to run.
  EXPECT_EQ(scheduler->RunUntilIdle(), 0u);
}

TEST_F(FakeAuthServiceTest, ScriptsAreTakenInOrderPerOperation) {
  fake.Script(Operation::SignInAnonymously, FakeAuthOutcome::Canceled());
  fake.Script(Operation::SignInAnonymously, FakeAuthOutcome::Failed(AuthError::Failure, "boom"));
  // Queued behind two sign-in outcomes, yet it is the first one GetIdToken meets, because the
  // queues are separate.
  fake.Script(Operation::GetIdToken, FakeAuthOutcome::Canceled());
  EXPECT_THAT(Call(Operation::SignInAnonymously), ElementsAre(Reported::Canceled()));
  EXPECT_THAT(Call(Operation::SignInAnonymously), ElementsAre(Reported::Fault(AuthError::Failure)));
  // Neither the canceled nor the failed sign-in left a user behind. The third call finds the queue
  // empty and succeeds.
  EXPECT_FALSE(fake.CurrentUser());
  EXPECT_THAT(Call(Operation::SignInAnonymously), ElementsAre(Reported::Success()));
  EXPECT_THAT(Call(Operation::GetIdToken), ElementsAre(Reported::Canceled()));
}

TEST_F(FakeAuthServiceTest, RefusalsOfTheStateComeFirstAndLeaveTheScript) {
  // This outcome outlasts two refusals of LinkWithCredential, first NoSignedInUser and then
  // ProviderAlreadyLinked, and is used by the third call.
  fake.Script(Operation::LinkWithCredential, FakeAuthOutcome::CredentialAlreadyInUse());
  for (const Operation operation : {Operation::LinkWithCredential, Operation::Unlink, Operation::ReloadUser,
                                    Operation::UpdateDisplayName, Operation::GetIdToken}) {
    EXPECT_THAT(Call(operation), ElementsAre(Reported::Fault(AuthError::NoSignedInUser)))
        << static_cast<int>(operation);
  }
  // Apple is the sole provider here, so linking Apple is a repeat and there is no Google entry to
  // unlink.
  fake.SetCurrentUser(AuthUser{"u", "", false, {{std::string(ProviderIds::Apple), "a", "", ""}}});
  EXPECT_THAT(Call(Operation::LinkWithCredential), ElementsAre(Reported::Fault(AuthError::ProviderAlreadyLinked)));
  EXPECT_THAT(Call(Operation::Unlink), ElementsAre(Reported::Fault(AuthError::NoSuchProvider)));
  fake.SetCurrentUser(GoogleUser());
  EXPECT_THAT(Call(Operation::LinkWithCredential), ElementsAre(Reported::Fault(AuthError::CredentialAlreadyInUse)))
      << "the script waited for a call that reached the service";
}

TEST_F(FakeAuthServiceTest, LinkedProvidersFollowSignInLinkAndUnlink) {
  Reports<AuthUser> anonymous;
  fake.SignInAnonymouslyAsync(anonymous.Callback());
  scheduler->RunUntilIdle();
  // Copied, so that the uid can be compared after later calls have changed the current user.
  const AuthUser first = anonymous.Only().Value();
  EXPECT_TRUE(first.isAnonymous);
  EXPECT_TRUE(first.providerData.empty());

  // A null callback silences the report but not the effect: the user still changes.
  fake.LinkWithCredentialAsync(Credential::Google("google-token"), nullptr);
  scheduler->RunUntilIdle();
  // ASSERT rather than EXPECT, because the next line reads element 0.
  ASSERT_EQ(fake.CurrentUser()->providerData.size(), 1u);
  EXPECT_EQ(fake.CurrentUser()->providerData[0].providerId, ProviderIds::Google);
  EXPECT_FALSE(fake.CurrentUser()->isAnonymous);
  EXPECT_EQ(fake.CurrentUser()->uid, first.uid) << "linking keeps the identity";
  EXPECT_EQ(fake.Credentials().back().idToken, "google-token");

  fake.UnlinkAsync(ProviderIds::Google, nullptr);
  scheduler->RunUntilIdle();
  EXPECT_TRUE(fake.CurrentUser()->providerData.empty());
  // Removing the last provider makes the user anonymous again but does not sign them out.
  EXPECT_TRUE(fake.CurrentUser()->isAnonymous);

  Reports<AuthUser> withApple;
  fake.SignInWithCredentialAsync(AppleCredential(), withApple.Callback());
  scheduler->RunUntilIdle();
  // Unlike linking, signing in with a credential switches to another identity.
  EXPECT_NE(withApple.Only().Value().uid, first.uid);
  EXPECT_EQ(withApple.Only().Value().providerData.at(0).providerId, ProviderIds::Apple);

  fake.Script(Operation::SignInWithCredential, FakeAuthOutcome::Success(GoogleUser()));
  fake.SignInWithCredentialAsync(Credential::Google("t"), nullptr);
  scheduler->RunUntilIdle();
  EXPECT_EQ(fake.CurrentUser(), GoogleUser()) << "a scripted identity becomes current";
  // Takes effect at once, without a run of the scheduler.
  fake.SignOut();
  EXPECT_FALSE(fake.CurrentUser());
  EXPECT_EQ(fake.SignOutCount(), 1);
}

TEST_F(FakeAuthServiceTest, TokensAreFreshOrAsSetAndTheRefreshFlagIsKept) {
  fake.SetCurrentUser(GoogleUser());
  Reports<std::string> tokens;
  // All three calls are made before any report is delivered. The first two tokens must differ
  // although SetToken follows them, so a token is settled when the call is made; settled at
  // delivery, all three would be empty.
  fake.GetIdTokenAsync(false, tokens.Callback());
  fake.GetIdTokenAsync(true, tokens.Callback());
  fake.SetToken("");
  fake.GetIdTokenAsync(true, tokens.Callback());
  scheduler->RunUntilIdle();
  ASSERT_EQ(tokens.Count(), 3u);
  EXPECT_NE(tokens.results[0].Value(), tokens.results[1].Value());
  EXPECT_EQ(tokens.results[2].Value(), "") << "an empty token is an answer the caller must handle";
  // The flags are kept in call order, which lets a test see whether its caller asked for a forced
  // refresh.
  EXPECT_THAT(fake.TokenRefreshFlags(), ElementsAre(false, true, true));
}

}  // namespace
