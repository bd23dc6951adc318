/*
 * Runs sign-in, link and unlink jobs against fake auth, Google and Apple services and checks that
 * a job reports at most once and closes its work bracket once. A table row names a provider,
 * prepares the fakes and states the expected Outcome; RunTable resets the shared state, and RunJob
 * attaches callbacks, runs the job, steps frames and collects what happened. The event bus writes
 * "started" and "ended" into the fixture's log, from which the bracket is judged. Further tests
 * look at the credentials sent, token refreshes, linked providers and error texts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/events/EventBus.h"
#include "net/sdk/AppleLogin.h"
#include "net/sdk/Auth.h"
#include "net/sdk/AuthFailure.h"
#include "net/sdk/FirebaseLinkProcessor.h"
#include "net/sdk/FirebaseSignInProcessor.h"
#include "net/sdk/FirebaseUnlinkProcessor.h"
#include "net/sdk/FirebaseUtils.h"
#include "platform/engine/testing/EngineHarness.h"
#include "platform/sdk/Crypto.h"
#include "platform/sdk/FakeAppleSignIn.h"
#include "platform/sdk/FakeAuthService.h"
#include "platform/sdk/FakeGoogleSignIn.h"

namespace {

using SDK::Auth;
using Code = Auth::ErrorCode;
using Op = sdk::FakeAuthService::Operation;

// The second field is derived from the provider id, so "password" gives "at-password".
sdk::UserInfo Entry(std::string_view providerId, std::string displayName = {}) {
  return {std::string(providerId), "at-" + std::string(providerId), std::move(displayName), ""};
}

sdk::AuthUser User(std::vector<sdk::UserInfo> entries = {}) {
  // Braced initializers are evaluated left to right, so the emptiness is read before the entries
  // are moved away. A user with no entries gets true in that field.
  return {"user-0", "", entries.empty(), std::move(entries)};
}

sdk::TaskResult<sdk::GoogleAccount> GoogleStatus(sdk::GoogleSignInStatus status) {
  // The text is the same for any status. Expected messages such as "Error:NetworkError" therefore
  // show that the status name is reported and this text is not.
  return sdk::TaskResult<sdk::GoogleAccount>::Faulted(sdk::TaskError::GoogleSignIn(status, "google says no"));
}

// The platform services, faked, for the running engine.
// The Apple fake stays for the whole test: the sign-in component holds the manager it found.
struct Fakes {
  // Runs after the members below are built, so Reset replaces the null services that the two
  // scoped members start with.
  Fakes() { Reset(); }
  // New auth and Google fakes drop the scripts, users and call counts of the previous row. The
  // token is set here so that a row has to ask for an empty one explicitly.
  void Reset() {
    auth = std::make_shared<sdk::FakeAuthService>();
    auth->SetToken("id-token");
    google = std::make_shared<sdk::FakeGoogleSignIn>();
    sdk::AuthService::SetCurrent(auth);
    sdk::GoogleSignIn::SetCurrent(google);
  }

  sdk::ScopedService<sdk::AuthService> restoreAuth{nullptr};
  sdk::ScopedService<sdk::GoogleSignIn> restoreGoogle{nullptr};
  std::shared_ptr<sdk::FakeAuthService> auth;
  std::shared_ptr<sdk::FakeGoogleSignIn> google;
  // Not renewed by Reset, so a script set in one row must be used up within that row. The row
  // after "apple error" already expects to get past the Apple step.
  std::shared_ptr<sdk::FakeAppleSignIn> apple = std::make_shared<sdk::FakeAppleSignIn>();
  sdk::ScopedService<sdk::AppleSignIn> installApple{apple};
};

// What a job reported, and the work bracket around it.
struct Outcome {
  enum class Kind { Success, Fail, Nothing };
  Kind kind = Kind::Nothing;
  // Has meaning only for Kind::Fail; the other kinds carry Failed as a filler.
  Code code = Code::Failed;
  std::string message;  // the failure's text, or the user id of a sign-in
  bool ran = false;     // what Run returned
  // Number of "started" events seen, 0 when the job was refused before its work began.
  int started = 0;

  // Link and unlink successes hand over no user id, so the message defaults to empty.
  static Outcome Success(std::string userId = {}, bool ran = true) {
    return {Kind::Success, Code::Failed, std::move(userId), ran, 1};
  }
  // The defaults describe a job that began and then failed. A refusal up front is written with ran
  // false and started 0.
  static Outcome Fail(Code code, std::string message = {}, bool ran = true, int started = 1) {
    return {Kind::Fail, code, std::move(message), ran, started};
  }
  // Run returns false and no callback fires, yet the work bracket is still opened and closed.
  static Outcome Nothing() { return {Kind::Nothing, Code::Failed, {}, false, 1}; }
};

// GoogleTest finds this by argument lookup and uses it to print mismatches. The names must stay in
// the order of Outcome::Kind, whose value is the index.
void PrintTo(const Outcome& outcome, std::ostream* out) {
  static const char* kinds[] = {"success", "fail", "nothing"};
  *out << kinds[static_cast<int>(outcome.kind)] << " code " << static_cast<int>(outcome.code) << " \""
       << outcome.message << "\" ran " << outcome.ran << " started " << outcome.started;
}
bool operator==(const Outcome& a, const Outcome& b) {
  // The code is compared only for failures, since it is a filler otherwise.
  return a.kind == b.kind && a.message == b.message && a.ran == b.ran && a.started == b.started &&
         (a.kind != Outcome::Kind::Fail || a.code == b.code);
}

struct Case {
  const char* name;
  FirebaseAuthProvider provider;
  // May be null when the row needs nothing beyond freshly reset fakes.
  std::function<void(Fakes&)> setup;
  Outcome expected;
};

class AuthTest : public ::testing::Test {
 protected:
  // The subscriptions capture this and write into log, so both live in the fixture next to each
  // other.
  AuthTest() {
    EventBus::Instance().Initialize();
    subscriptions.Add(EventBus::Instance().firebaseAsyncWorkStarted.Subscribe([this] { log.push_back("started"); }));
    subscriptions.Add(EventBus::Instance().firebaseAsyncWorkEnded.Subscribe([this] { log.push_back("ended"); }));
  }

 public:
  // Runs the job to its end and some frames beyond, counting every report.
  template <class Job, class... SuccessArgs>
  Outcome RunJob(const std::shared_ptr<Job>& job, FirebaseAuthProvider provider) {
    // The callbacks hold references to these locals, which is why the job is driven to its end
    // before the function returns.
    Outcome outcome;
    int reports = 0;
    job->OnSuccess([&](const SuccessArgs&... args) {
         ++reports;
         outcome.kind = Outcome::Kind::Success;
         // Sign-in passes two strings, the user id and then the token. Link and unlink pass none,
         // and an array built from no arguments would not compile, so the branch has to vanish at
         // compile time.
         if constexpr (sizeof...(args) == 2) {
           const std::string values[] = {args...};
           outcome.message = values[0];
           token = values[1];
         }
       })
        .OnFail([&](Code code, const std::string& message) {
          ++reports;
          outcome.kind = Outcome::Kind::Fail;
          outcome.code = code;
          outcome.message = message;
        });
    // Callbacks are already attached here, so a report made inside Run itself is counted too.
    outcome.ran = job->Run(provider);
    // The limit of 20 frames turns a job that never ends into a failed check instead of an endless
    // loop.
    for (int frame = 0; frame < 20 && !job->HasEnded(); ++frame) harness.Step();
    // Five more frames give a stray second report or a second "ended" time to show up.
    harness.Step(5);
    EXPECT_TRUE(job->HasEnded());
    // Not exactly one, because an Outcome::Nothing job ends without reporting.
    EXPECT_LE(reports, 1) << "a job reports once";
    // This holds even for a refused job, which sends "ended" with no "started" before it.
    EXPECT_EQ(std::count(log.begin(), log.end(), "ended"), 1) << "the work ends once";
    if (!log.empty() && log.front() == "started") {
      EXPECT_EQ(log.back(), "ended");
    }
    outcome.started = static_cast<int>(std::count(log.begin(), log.end(), "started"));
    return outcome;
  }

  Outcome SignIn(FirebaseAuthProvider provider) {
    // The two string types cannot be deduced from the job, so the callback's arguments are spelled
    // out.
    return RunJob<Auth::FirebaseSignInProcessor, std::string, std::string>(Auth::SignInAsync(), provider);
  }
  Outcome Link(FirebaseAuthProvider provider) { return RunJob<Auth::FirebaseLinkProcessor>(Auth::LinkAsync(), provider); }
  Outcome Unlink(FirebaseAuthProvider provider) {
    return RunJob<Auth::FirebaseUnlinkProcessor>(Auth::UnlinkAsync(), provider);
  }

  // Taking a member pointer lets SignIn, Link and Unlink share this loop.
  void RunTable(const std::vector<Case>& cases, Outcome (AuthTest::*run)(FirebaseAuthProvider)) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // The order counts: reset first, then the row's setup, since a later reset would discard
      // what the row scripted. The log is cleared because RunJob expects exactly one "ended" in
      // it.
      fakes.Reset();
      log.clear();
      token.clear();
      if (c.setup) c.setup(fakes);
      EXPECT_EQ((this->*run)(c.provider), c.expected);
    }
  }

  // Built first and destroyed last, so the engine outlives the fakes and the subscriptions.
  eng::EngineHarness harness;
  Fakes fakes;
  std::vector<std::string> log;
  std::string token;
  EventSubscriptions subscriptions;
};

TEST_F(AuthTest, SignInReportsExactlyOnceInEveryCase) {
  // The setups capture this by reference; they run inside RunTable, while it is still in scope.
  const sdk::AuthUser linked = User({Entry(sdk::ProviderIds::Google)});
  // Operations a row does not script succeed. For a user who is already signed in, the requested
  // provider does not decide the result: asking for Apple with a Google user gives "user-0".
  // Facebook succeeds only in that way; signed out, it reports nothing.
  const std::vector<Case> cases = {
      {"anonymous", FirebaseAuthProvider::Anonymously, nullptr, Outcome::Success("anon-1")},
      {"anonymous canceled", FirebaseAuthProvider::Anonymously,
       [](Fakes& f) { f.auth->Script(Op::SignInAnonymously, sdk::FakeAuthOutcome::Canceled()); },
       Outcome::Fail(Code::Canceled)},
      {"anonymous failed", FirebaseAuthProvider::Anonymously,
       [](Fakes& f) {
         // The service's own message is passed on as the failure text.
         f.auth->Script(Op::SignInAnonymously, sdk::FakeAuthOutcome::Failed(sdk::AuthError::NetworkRequestFailed, "offline"));
       },
       Outcome::Fail(Code::Failed, "offline")},
      {"anonymous without a token", FirebaseAuthProvider::Anonymously,
       [](Fakes& f) { f.auth->Script(Op::GetIdToken, sdk::FakeAuthOutcome::Failed(sdk::AuthError::Failure)); },
       Outcome::Fail(Code::Failed, "token is null")},
      {"anonymous with an empty token", FirebaseAuthProvider::Anonymously, [](Fakes& f) { f.auth->SetToken(""); },
       Outcome::Fail(Code::Failed, "token is null")},
      {"signed in already", FirebaseAuthProvider::Apple, [&](Fakes& f) { f.auth->SetCurrentUser(linked); },
       Outcome::Success("user-0")},
      {"reload fails with a service code", FirebaseAuthProvider::Google,
       [&](Fakes& f) {
         f.auth->SetCurrentUser(linked);
         // A reload error with a service code is reported by the code's name, and the message
         // "stale" does not appear.
         f.auth->Script(Op::ReloadUser, sdk::FakeAuthOutcome::Failed(sdk::AuthError::UserTokenExpired, "stale"));
       },
       Outcome::Fail(Code::Failed, "UserTokenExpired")},
      {"reload canceled", FirebaseAuthProvider::Google,
       [&](Fakes& f) {
         f.auth->SetCurrentUser(linked);
         // A canceled reload counts as Failed, unlike a canceled sign-in, which reports Canceled.
         f.auth->Script(Op::ReloadUser, sdk::FakeAuthOutcome::Canceled());
       },
       Outcome::Fail(Code::Failed, "TaskCanceledException:\n   the reload was canceled\n")},
      {"reload fails otherwise", FirebaseAuthProvider::Google,
       [&](Fakes& f) {
         f.auth->SetCurrentUser(linked);
         // Without a service code the text is built from the error's type and its indented
         // message.
         f.auth->Script(Op::ReloadUser, sdk::FakeAuthOutcome::Failed(sdk::TaskError::Other("IOException", "disk")));
       },
       Outcome::Fail(Code::Failed, "IOException:\n   disk\n")},
      {"signed in without a token", FirebaseAuthProvider::Anonymously,
       [&](Fakes& f) {
         f.auth->SetCurrentUser(linked);
         // The text differs from the "token is null" of a fresh anonymous sign-in, so the two
         // paths can be told apart.
         f.auth->SetToken("");
       },
       Outcome::Fail(Code::Failed, "failed to get token")},
      {"facebook signed in", FirebaseAuthProvider::Facebook, [&](Fakes& f) { f.auth->SetCurrentUser(linked); },
       Outcome::Success("user-0")},
      {"facebook signed out", FirebaseAuthProvider::Facebook, nullptr, Outcome::Nothing()},
      {"google", FirebaseAuthProvider::Google, nullptr, Outcome::Success("user-1")},
      {"google canceled", FirebaseAuthProvider::Google,
       [](Fakes& f) { f.google->Script(sdk::TaskResult<sdk::GoogleAccount>::Canceled()); },
       Outcome::Fail(Code::Canceled)},
      {"google status canceled", FirebaseAuthProvider::Google,
       [](Fakes& f) { f.google->Script(GoogleStatus(sdk::GoogleSignInStatus::Canceled)); },
       Outcome::Fail(Code::Canceled)},
      {"google status error", FirebaseAuthProvider::Google,
       [](Fakes& f) { f.google->Script(GoogleStatus(sdk::GoogleSignInStatus::NetworkError)); },
       Outcome::Fail(Code::Failed, "Error:NetworkError")},
      {"google other error", FirebaseAuthProvider::Google,
       [](Fakes& f) {
         // An error that is no Google status gets the type-and-message layout instead of the
         // "Error:" prefix.
         f.google->Script(sdk::TaskResult<sdk::GoogleAccount>::Faulted(sdk::TaskError::Other("Crash", "boom")));
       },
       Outcome::Fail(Code::Failed, "Crash:\n   boom\n")},
      {"google credential refused", FirebaseAuthProvider::Google,
       [](Fakes& f) {
         // On the Google path the bare message is reported; the Apple path below wraps the same
         // error as "AuthError:" with an indented line.
         f.auth->Script(Op::SignInWithCredential, sdk::FakeAuthOutcome::Failed(sdk::AuthError::InvalidCredential, "bad"));
       },
       Outcome::Fail(Code::Failed, "bad")},
      {"google credential canceled", FirebaseAuthProvider::Google,
       [](Fakes& f) { f.auth->Script(Op::SignInWithCredential, sdk::FakeAuthOutcome::Canceled()); },
       Outcome::Fail(Code::Canceled)},
      {"apple", FirebaseAuthProvider::Apple, nullptr, Outcome::Success("user-1")},
      {"apple error", FirebaseAuthProvider::Apple,
       [](Fakes& f) { f.apple->Script(sdk::AppleError{1001, "the player closed the sheet"}); },
       Outcome::Fail(Code::Failed, "the player closed the sheet")},
      {"apple credential in use", FirebaseAuthProvider::Apple,
       [](Fakes& f) { f.auth->Script(Op::SignInWithCredential, sdk::FakeAuthOutcome::CredentialAlreadyInUse()); },
       Outcome::Fail(Code::CredentialAlreadyInUse)},
      {"apple credential refused", FirebaseAuthProvider::Apple,
       [](Fakes& f) {
         f.auth->Script(Op::SignInWithCredential, sdk::FakeAuthOutcome::Failed(sdk::AuthError::InvalidCredential, "bad"));
       },
       Outcome::Fail(Code::Failed, "AuthError:\n   bad\n")},
      {"apple fails otherwise", FirebaseAuthProvider::Apple,
       [](Fakes& f) {
         // Here it is the other way round from the Google path: an error that is not from the auth
         // service is reported by its bare message.
         f.auth->Script(Op::SignInWithCredential, sdk::FakeAuthOutcome::Failed(sdk::TaskError::Other("Crash", "boom")));
       },
       Outcome::Fail(Code::Failed, "boom")},
      {"apple display name refused", FirebaseAuthProvider::Apple,
       [](Fakes& f) {
         // The credential needs a name, since the display name update that is scripted to fail
         // depends on having one.
         sdk::AppleCredential credential{"apple-user", {'t'}, {'c'}, sdk::PersonName{"Ada", "", "Lovelace", ""}, ""};
         f.apple->Script(credential);
         // The credential was accepted by this point, yet the refused name still makes the whole
         // sign-in fail.
         f.auth->Script(Op::UpdateDisplayName, sdk::FakeAuthOutcome::Failed(sdk::AuthError::NetworkRequestFailed, "x"));
       },
       Outcome::Fail(Code::Failed, "AuthError:\n   x\n")},
  };
  RunTable(cases, &AuthTest::SignIn);
}

TEST_F(AuthTest, EverySignInHandsOverTheIdentityWithAFreshlyMintedToken) {
  const sdk::AuthUser google = User({Entry(sdk::ProviderIds::Google)});
  const struct {
    const char* name;
    FirebaseAuthProvider provider;
    // Empty for a fresh sign-in; otherwise the user who is already there when the job starts.
    std::optional<sdk::AuthUser> signedIn;
    std::string userId;
  } cases[] = {
      {"anonymous", FirebaseAuthProvider::Anonymously, std::nullopt, "anon-1"},
      {"google", FirebaseAuthProvider::Google, std::nullopt, "user-1"},
      {"apple", FirebaseAuthProvider::Apple, std::nullopt, "user-1"},
      // The normal sign-in of every connect: the identity is reloaded, and its token is not the
      // cached one.
      {"signed in already", FirebaseAuthProvider::Anonymously, google, "user-0"},
      {"signed in, other provider", FirebaseAuthProvider::Apple, google, "user-0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes.Reset();
    log.clear();
    token.clear();
    if (c.signedIn) fakes.auth->SetCurrentUser(*c.signedIn);
    EXPECT_EQ(SignIn(c.provider), Outcome::Success(c.userId));
    EXPECT_EQ(token, "id-token");
    // One token request, with the refresh flag set. A cached token would show up here as false,
    // and a second request as a longer list.
    EXPECT_EQ(fakes.auth->TokenRefreshFlags(), std::vector<bool>{true});
    // A fresh sign-in has nothing to reload; an existing user is reloaded once.
    EXPECT_EQ(fakes.auth->Calls(Op::ReloadUser), c.signedIn ? 1 : 0);
  }
}

TEST_F(AuthTest, GoogleSignInSignsInToTheServiceWithTheAccountsIdToken) {
  EXPECT_EQ(SignIn(FirebaseAuthProvider::Google), Outcome::Success("user-1"));
  ASSERT_EQ(fakes.auth->Credentials().size(), 1U);
  EXPECT_EQ(fakes.auth->Credentials()[0].providerId, sdk::ProviderIds::Google);
  // The token comes from the Google fake's account, not from the auth fake, whose token is
  // "id-token".
  EXPECT_EQ(fakes.auth->Credentials()[0].idToken, "google-id-token-1");
  EXPECT_TRUE(Auth::IsLinkedProvider(FirebaseAuthProvider::Google));
}

TEST_F(AuthTest, AppleSignInSendsTheNoncesHashAndSignsInWithTheRawNonce) {
  // Token and authorization code arrive as bytes and are expected below as the strings "idt" and
  // "code".
  sdk::AppleCredential credential{"apple-user", {'i', 'd', 't'}, {'c', 'o', 'd', 'e'},
                                  sdk::PersonName{"Ada", "", "Lovelace", ""}, "ada@example.com"};
  fakes.apple->Script(credential);
  EXPECT_EQ(SignIn(FirebaseAuthProvider::Apple), Outcome::Success("user-1"));

  ASSERT_EQ(fakes.apple->Logins().size(), 1U);
  const sdk::AppleLoginArgs& args = fakes.apple->Logins()[0];
  EXPECT_TRUE(args.requestFullName);
  EXPECT_TRUE(args.requestEmail);
  ASSERT_EQ(fakes.auth->Credentials().size(), 1U);
  const sdk::Credential& sent = fakes.auth->Credentials()[0];
  EXPECT_EQ(sent.providerId, sdk::ProviderIds::Apple);
  EXPECT_EQ(sent.idToken, "idt");
  EXPECT_EQ(sent.authorizationCode, "code");
  ASSERT_EQ(sent.rawNonce.size(), 32U);
  // npos means that no character falls outside the allowed alphabet.
  EXPECT_EQ(sent.rawNonce.find_first_not_of(SDK::AppleLogin::NonceAlphabet), std::string::npos);
  // Apple receives the SHA-256 hash, while the auth service gets the raw nonce and can hash it to
  // compare with the one in the token. Sending the same form to both would break that comparison.
  EXPECT_EQ(args.nonce, sdk::Crypto::Sha256Hex(sent.rawNonce));
  // The empty name parts leave no extra spaces behind.
  EXPECT_EQ(fakes.auth->CurrentUser()->displayName, "Ada Lovelace");
}

TEST_F(AuthTest, LinkReportsExactlyOnceInEveryCase) {
  const sdk::AuthUser anonymous = User();
  const sdk::AuthUser google = User({Entry(sdk::ProviderIds::Google)});
  // Serves both as a complete setup and as the first step of longer ones.
  auto signedIn = [&](Fakes& f) { f.auth->SetCurrentUser(anonymous); };
  // The first two rows are refused before any work starts: Run returns false and no "started" is
  // sent. The last two do start, but report nothing.
  const std::vector<Case> cases = {
      {"signed out", FirebaseAuthProvider::Google, nullptr, Outcome::Fail(Code::NotSigned, "not signed", false, 0)},
      {"linked already", FirebaseAuthProvider::Google, [&](Fakes& f) { f.auth->SetCurrentUser(google); },
       Outcome::Fail(Code::AlreadyLinked, "already linked with Google", false, 0)},
      {"google", FirebaseAuthProvider::Google, signedIn, Outcome::Success()},
      {"google canceled", FirebaseAuthProvider::Google,
       [&](Fakes& f) {
         signedIn(f);
         f.google->Script(sdk::TaskResult<sdk::GoogleAccount>::Canceled());
       },
       Outcome::Fail(Code::Canceled)},
      {"google status error cancels", FirebaseAuthProvider::Google,
       [&](Fakes& f) {
         signedIn(f);
         // When linking, the picker's status Error is treated as the player backing out; other
         // statuses, such as InvalidAccount in the next row, are failures.
         f.google->Script(GoogleStatus(sdk::GoogleSignInStatus::Error));
       },
       Outcome::Fail(Code::Canceled)},
      {"google status other", FirebaseAuthProvider::Google,
       [&](Fakes& f) {
         signedIn(f);
         f.google->Script(GoogleStatus(sdk::GoogleSignInStatus::InvalidAccount));
       },
       Outcome::Fail(Code::Failed, "Error:InvalidAccount")},
      {"credential in use", FirebaseAuthProvider::Google,
       [&](Fakes& f) {
         signedIn(f);
         f.auth->Script(Op::LinkWithCredential, sdk::FakeAuthOutcome::CredentialAlreadyInUse());
       },
       Outcome::Fail(Code::CredentialAlreadyInUse)},
      {"link canceled", FirebaseAuthProvider::Google,
       [&](Fakes& f) {
         signedIn(f);
         // Canceling at this later step carries a text, whereas canceling in the Google picker
         // leaves it empty.
         f.auth->Script(Op::LinkWithCredential, sdk::FakeAuthOutcome::Canceled());
       },
       Outcome::Fail(Code::Canceled, "link with credential canceled")},
      {"link fails with a service code", FirebaseAuthProvider::Google,
       [&](Fakes& f) {
         signedIn(f);
         // No message is scripted, so the name of the service code is what gets reported.
         f.auth->Script(Op::LinkWithCredential, sdk::FakeAuthOutcome::Failed(sdk::AuthError::NetworkRequestFailed));
       },
       Outcome::Fail(Code::Failed, "NetworkRequestFailed")},
      {"link fails with the status error", FirebaseAuthProvider::Google,
       [&](Fakes& f) {
         signedIn(f);
         // The same status that means canceled in the picker is a failure when it comes from the
         // link step. In "Error:Error" the first word is the prefix and the second the status
         // name.
         f.auth->Script(Op::LinkWithCredential,
                        sdk::FakeAuthOutcome::Failed(sdk::TaskError::GoogleSignIn(sdk::GoogleSignInStatus::Error, "")));
       },
       Outcome::Fail(Code::Failed, "Error:Error")},
      {"apple", FirebaseAuthProvider::Apple, signedIn, Outcome::Success()},
      {"apple error", FirebaseAuthProvider::Apple,
       [&](Fakes& f) {
         signedIn(f);
         f.apple->Script(sdk::AppleError{1000, "unavailable"});
       },
       Outcome::Fail(Code::Failed, "unavailable")},
      {"apple credential in use", FirebaseAuthProvider::Apple,
       [&](Fakes& f) {
         signedIn(f);
         f.auth->Script(Op::LinkWithCredential, sdk::FakeAuthOutcome::CredentialAlreadyInUse());
       },
       Outcome::Fail(Code::CredentialAlreadyInUse)},
      {"facebook", FirebaseAuthProvider::Facebook, signedIn, Outcome::Nothing()},
      {"anonymously", FirebaseAuthProvider::Anonymously, signedIn, Outcome::Nothing()},
  };
  RunTable(cases, &AuthTest::Link);
}

TEST_F(AuthTest, LinksAreKnownBeforeTheSuccessCallbackRuns) {
  fakes.auth->SetCurrentUser(User());
  std::vector<bool> linkedInCallback;
  auto link = Auth::LinkAsync();
  // The callback asks for the links itself, so a success reported before the user was reloaded
  // would record the old state.
  link->OnSuccess([&] { linkedInCallback.push_back(Auth::IsLinkedProvider(FirebaseAuthProvider::Google)); });
  EXPECT_TRUE(link->Run(FirebaseAuthProvider::Google));
  // The job is run directly here, without RunJob, so the frames it needs are stepped by hand.
  harness.Step(5);
  // Works on the user the link above has just changed; the two jobs cannot be swapped.
  auto unlink = Auth::UnlinkAsync();
  unlink->OnSuccess([&] { linkedInCallback.push_back(Auth::IsLinkedProvider(FirebaseAuthProvider::Google)); });
  EXPECT_TRUE(unlink->Run(FirebaseAuthProvider::Google));
  harness.Step(5);

  EXPECT_EQ(linkedInCallback, (std::vector<bool>{true, false}));
  // One reload for the link and one for the unlink.
  EXPECT_EQ(fakes.auth->Calls(Op::ReloadUser), 2);
  // The player picks the account afresh.
  EXPECT_EQ(fakes.google->SignOutCount(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"started", "ended", "started", "ended"}));
}

TEST_F(AuthTest, UnlinkReportsExactlyOnceInEveryCase) {
  const sdk::AuthUser google = User({Entry(sdk::ProviderIds::Google)});
  // Unlike link, a signed-out or unlinked user is refused after the work has started: Run returns
  // true, "started" is sent and the message is empty.
  const std::vector<Case> cases = {
      {"signed out", FirebaseAuthProvider::Google, nullptr, Outcome::Fail(Code::NotSigned)},
      {"not linked", FirebaseAuthProvider::Apple, [&](Fakes& f) { f.auth->SetCurrentUser(google); },
       Outcome::Fail(Code::NotLinked)},
      {"google", FirebaseAuthProvider::Google, [&](Fakes& f) { f.auth->SetCurrentUser(google); }, Outcome::Success()},
      {"canceled", FirebaseAuthProvider::Google,
       [&](Fakes& f) {
         f.auth->SetCurrentUser(google);
         f.auth->Script(Op::Unlink, sdk::FakeAuthOutcome::Canceled());
       },
       Outcome::Fail(Code::Canceled)},
      {"failed", FirebaseAuthProvider::Google,
       [&](Fakes& f) {
         f.auth->SetCurrentUser(google);
         // Unlink wraps the message with its error type, where link reports the name of the
         // service code.
         f.auth->Script(Op::Unlink, sdk::FakeAuthOutcome::Failed(sdk::AuthError::NetworkRequestFailed, "offline"));
       },
       Outcome::Fail(Code::Failed, "AuthError:\n   offline\n")},
  };
  RunTable(cases, &AuthTest::Unlink);
}

TEST_F(AuthTest, AThrowingCallbackStillEndsTheWork) {
  auto job = Auth::SignInAsync();
  // The exception must not escape through Step, nor keep the closing event from being sent.
  job->OnSuccess([](const std::string&, const std::string&) { throw std::runtime_error("screen fault"); });
  EXPECT_TRUE(job->Run(FirebaseAuthProvider::Anonymously));
  harness.Step(5);
  EXPECT_TRUE(job->HasEnded());
  EXPECT_EQ(log, (std::vector<std::string>{"started", "ended"}));
}

TEST_F(AuthTest, ProvidersOfTheSignedInIdentity) {
  // Signed out, not even the anonymous provider counts as linked.
  EXPECT_FALSE(Auth::IsLinkedProvider(FirebaseAuthProvider::Anonymously));
  EXPECT_FALSE(Auth::HasLinkedProvider());
  EXPECT_EQ(Auth::GetDisplayName(FirebaseAuthProvider::Google), "");

  // Neither "password" nor an empty id belongs to a known provider, so both convert to
  // Anonymously. That is why no provider counts as linked while the anonymous lookup still finds
  // the name "P".
  fakes.auth->SetCurrentUser(User({Entry("password", "P"), Entry("")}));
  EXPECT_FALSE(Auth::HasLinkedProvider());
  EXPECT_TRUE(Auth::IsLinkedProvider(FirebaseAuthProvider::Anonymously));
  EXPECT_EQ(Auth::GetDisplayName(FirebaseAuthProvider::Anonymously), "P");

  // With two entries for one provider, the first one's name is returned.
  fakes.auth->SetCurrentUser(User({Entry(sdk::ProviderIds::Apple, "Ada"), Entry(sdk::ProviderIds::Apple, "Bea")}));
  EXPECT_TRUE(Auth::HasLinkedProvider());
  EXPECT_TRUE(Auth::IsLinkedProvider(FirebaseAuthProvider::Apple));
  EXPECT_FALSE(Auth::IsLinkedProvider(FirebaseAuthProvider::Google));
  EXPECT_EQ(Auth::GetDisplayName(FirebaseAuthProvider::Apple), "Ada");

  Auth::SignOut();
  EXPECT_FALSE(Auth::CurrentUser().has_value());
  // Signing out also signs out of Google.
  EXPECT_EQ(fakes.google->SignOutCount(), 1);
}

TEST_F(AuthTest, TheInstanceConfiguresGoogleSignInOnce) {
  // The first use of the instance does the configuring, so the fakes have to be installed before
  // it.
  Auth& auth = Auth::Instance();
  EXPECT_TRUE(auth.IsInitialized());
  EXPECT_EQ(&Auth::Instance(), &auth);
  ASSERT_TRUE(fakes.google->Configuration().has_value());
  EXPECT_TRUE(fakes.google->Configuration()->requestIdToken);

  // A marker configuration: if the second Initialize configured again, "kept" would be
  // overwritten.
  fakes.google->Configure({"kept", false, false});
  auth.Initialize();
  EXPECT_EQ(fakes.google->Configuration()->webClientId, "kept");
}

TEST(FirebaseUtils, ProviderIdsConvertAndEverythingElseIsAnonymous) {
  const std::pair<const char*, FirebaseAuthProvider> cases[] = {
      {"google.com", FirebaseAuthProvider::Google},      {"apple.com", FirebaseAuthProvider::Apple},
      {"facebook.com", FirebaseAuthProvider::Facebook},  {"", FirebaseAuthProvider::Anonymously},
      {"password", FirebaseAuthProvider::Anonymously},   {"Google.com", FirebaseAuthProvider::Anonymously},
      {"google.com ", FirebaseAuthProvider::Anonymously}};
  // Ids must match exactly; a capital letter or a trailing space already makes them anonymous.
  for (const auto& [id, provider] : cases) EXPECT_EQ(SDK::FirebaseUtils::ConvertToProviderType(id), provider) << id;
}

TEST(FirebaseUtils, ErrorTexts) {
  using sdk::TaskError;
  // A combined error that holds a single one is printed without a number.
  const TaskError one = TaskError::Combined({TaskError::Other("Timeout", "too slow")});
  EXPECT_EQ(SDK::FirebaseUtils::BuildErrorMessage(one), "Timeout:\n   too slow\n");
  // The nested group is flattened, so its inner error becomes entry 2 of the list.
  const TaskError two = TaskError::Combined(
      {TaskError::Other("Timeout", "too slow"), TaskError::Combined({TaskError::Auth(sdk::AuthError::UserNotFound, "gone")})});
  EXPECT_EQ(SDK::FirebaseUtils::BuildErrorMessage(two), "1. Timeout:\n   too slow\n2. AuthError:\n   gone\n");
  // The search reaches into the nested group for an auth code; an error without one gives 0.
  EXPECT_EQ(SDK::FirebaseUtils::GetFireBaseAuthErrorCode(two), static_cast<int>(sdk::AuthError::UserNotFound));
  EXPECT_EQ(SDK::FirebaseUtils::GetFireBaseAuthErrorCode(one), 0);
}

}  // namespace
