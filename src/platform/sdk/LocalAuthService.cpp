/*
 * Keeps one anonymous identity on this device and mints its ID tokens locally. The constructor
 * settles the signing key and the user file, then restores the identity found there. Signing in
 * writes the file before the identity becomes current, reloading compares the two, and signing out
 * drops both. GetIdTokenAsync serves a cached token until it nears its expiry, and MintToken signs
 * the next. Results go through Report, which posts them to the scheduler, so the state has already
 * changed when a continuation is posted.
 */
#include "platform/sdk/LocalAuthService.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/AppPaths.h"
#include "platform/core/Clock.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/sdk/Crypto.h"
#include "platform/sdk/IdToken.h"
#include "platform/sdk/Settings.h"

namespace sdk {
namespace {

constexpr std::string_view kAnonymousProvider = "anonymous";

// What the user file may hold: a uid as this service makes them, or one of a like shape.
std::optional<std::string> ParseUid(const std::string& text) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  const auto uid = json.find("uid");
  if (uid == json.end() || !uid->is_string()) return std::nullopt;
  const std::string& id = uid->get_ref<const std::string&>();
  // Accepts 1 to 128 visible ASCII characters; spaces, control characters and bytes above 0x7e
  // make the file count as corrupt.
  const bool safe =
      !id.empty() && id.size() <= 128 && std::all_of(id.begin(), id.end(), [](char c) { return c > ' ' && c < 0x7f; });
  if (!safe) return std::nullopt;
  return id;
}

std::int64_t NowSeconds() {
  const std::int64_t millis = eng::Clock::Current().UnixMillis();
  // Rounds down on both sides of 1970, where plain division would round toward zero: 1999 gives 1,
  // -1 gives -1 and -1001 gives -2.
  return millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000);
}

TaskError NotSigned() { return TaskError::Auth(AuthError::NoSignedInUser, "no identity is signed in"); }

TaskError Unreachable(std::string_view providerId) {
  return TaskError::Auth(
      AuthError::ProviderUnavailable,
      "sign-in with " + std::string(providerId) + " needs its identity provider, which this build cannot reach");
}

AuthUser AnonymousUser(std::string uid) {
  AuthUser user;
  user.uid = std::move(uid);
  return user;
}

}  // namespace

LocalAuthService::LocalAuthService(LocalAuthOptions options)
    : _userFile(std::move(options.userFile)),
      _tokenLifetime(options.tokenLifetime),
      _scheduler(options.scheduler ? std::move(options.scheduler) : Scheduler::MainThread()) {
  // An empty _key stands for "no usable key" from here on, with the reason in _keyProblem. A given
  // key that is too short is not replaced by the one from Settings.
  if (options.signingKey) {
    if (options.signingKey->size() >= IdToken::MinimumKeyBytes) {
      _key = std::move(*options.signingKey);
    } else {
      _keyProblem = "the token signing key is too short: it needs at least " +
                    std::to_string(IdToken::MinimumKeyBytes) + " bytes";
    }
  } else {
    try {
      _key = Settings::AuthSigningKey();
    } catch (const SettingsError& e) {
      _keyProblem = e.what();
    }
  }
  if (_key.empty()) eng::Log::Platform(eng::LogLevel::Warning, "sign-in is not possible: " + _keyProblem);

  if (_userFile.empty()) {
    try {
      _userFile = eng::AppPaths::DataFolder() / UserFileName;
    } catch (const eng::FileError& e) {
      // _userFile stays empty, which the rest of the class takes as "keep the identity in memory".
      eng::Log::Platform(eng::LogLevel::Warning,
                         std::string("the signed-in identity is kept for this run only: ") + e.what());
    }
  }
  // The identity is restored even without a key: it is then signed in, but its token requests
  // fault with OperationNotAllowed.
  if (StoredUser stored = ReadUserFile(); stored.state == FileState::Found) _user = AnonymousUser(stored.uid);
}

template <class T>
void LocalAuthService::Report(Continuation<T> then, TaskResult<T> result) {
  if (!then) return;
  // The task owns the continuation and the result and does not capture this, so it does not depend
  // on the service still existing when it runs.
  _scheduler->Post([then = std::move(then), result = std::move(result)] { then(result); });
}

// Reads the stored uid and sorts the outcome into a state that ReloadUserAsync can act on. It also
// has a side effect: a file that does not parse is renamed, so a later read no longer finds it
// under its name.
LocalAuthService::StoredUser LocalAuthService::ReadUserFile() {
  StoredUser stored;
  if (_userFile.empty()) return stored;
  std::optional<std::string> text;
  try {
    text = eng::FileIO::ReadText(_userFile);
  } catch (const eng::FileError& e) {
    stored.state = FileState::Unreadable;
    stored.problem = e.what();
    eng::Log::Platform(eng::LogLevel::Warning, "the signed-in identity cannot be read: " + stored.problem);
    return stored;
  }
  // No file is not a problem to report: the result keeps its initial state, the same as when no
  // file is used at all.
  if (!text) return stored;
  if (std::optional<std::string> uid = ParseUid(*text)) {
    stored.state = FileState::Found;
    stored.uid = std::move(*uid);
    return stored;
  }
  // Kept aside rather than overwritten by the next sign-in, so that nothing is lost for good.
  stored.state = FileState::Corrupt;
  stored.problem = "the file of the signed-in identity is unreadable: " + _userFile.string();
  // The error code overload keeps a failed rename from throwing out of the constructor or a
  // reload.
  std::error_code ignored;
  std::filesystem::rename(_userFile, _userFile.string() + ".corrupt", ignored);
  eng::Log::Platform(eng::LogLevel::Warning, stored.problem + " (kept aside as .corrupt)");
  return stored;
}

// Returns an empty text on success, and also when there is no file to write, since the identity
// then lives in memory; otherwise returns the reason.
std::string LocalAuthService::WriteUserFile(const std::string& uid) {
  if (_userFile.empty()) return {};
  try {
    eng::FileIO::WriteText(_userFile, nlohmann::json{{"uid", uid}}.dump() + "\n");
    return {};
  } catch (const eng::FileError& e) {
    return e.what();
  }
}

// Drops the token together with its identity, but leaves the user file to the caller: SignOut
// removes it, while a reload may have found another identity in it.
void LocalAuthService::Forget() {
  _user.reset();
  _token.clear();
  _tokenUid.clear();
}

void LocalAuthService::SignInAnonymouslyAsync(Continuation<AuthUser> then) {
  // Signing in again is harmless to the identity: the current one is returned with the same uid,
  // and the file is not touched.
  if (_user) return Report(std::move(then), TaskResult<AuthUser>::Succeeded(*_user));
  // Without a key no token could be minted: refuse the identity now rather than at the first token.
  if (_key.empty()) {
    return Report(std::move(then),
                  TaskResult<AuthUser>::Faulted(TaskError::Auth(AuthError::OperationNotAllowed, _keyProblem)));
  }
  std::string uid;
  try {
    // 16 random bytes give a uid of 32 hex digits, which passes the check in ParseUid when it is
    // read back.
    uid = Crypto::ToHex(Crypto::RandomBytes(16));
  } catch (const CryptoError& e) {
    return Report(std::move(then), TaskResult<AuthUser>::Faulted(TaskError::Auth(AuthError::Failure, e.what())));
  }
  // The file comes before _user, so a failed write leaves nobody signed in, and a retry draws a
  // new uid.
  if (const std::string problem = WriteUserFile(uid); !problem.empty()) {
    return Report(std::move(then), TaskResult<AuthUser>::Faulted(
                                       TaskError::Auth(AuthError::Failure, "the identity cannot be kept: " + problem)));
  }
  _user = AnonymousUser(std::move(uid));
  Report(std::move(then), TaskResult<AuthUser>::Succeeded(*_user));
}

void LocalAuthService::SignInWithCredentialAsync(const Credential& credential, Continuation<AuthUser> then) {
  Report(std::move(then), TaskResult<AuthUser>::Faulted(Unreachable(credential.providerId)));
}

void LocalAuthService::LinkWithCredentialAsync(const Credential& credential, Continuation<AuthUser> then) {
  // Being signed out is reported ahead of the unreachable provider, so the caller learns of the
  // missing identity first.
  Report(std::move(then), TaskResult<AuthUser>::Faulted(_user ? Unreachable(credential.providerId) : NotSigned()));
}

void LocalAuthService::UnlinkAsync(std::string_view providerId, Continuation<AuthUser> then) {
  // Identities here are anonymous and linking does not succeed, so there is no provider to remove.
  Report(std::move(then), TaskResult<AuthUser>::Faulted(
                              _user ? TaskError::Auth(AuthError::NoSuchProvider,
                                                      "the identity is not linked with " + std::string(providerId))
                                    : NotSigned()));
}

void LocalAuthService::ReloadUserAsync(Continuation<> then) {
  if (!_user) return Report(std::move(then), TaskResult<>::Faulted(NotSigned()));
  // The file decides whether the identity still holds; the display name is not in it and is left
  // as it is.
  const StoredUser stored = ReadUserFile();
  switch (stored.state) {
    case FileState::Found:
      if (stored.uid == _user->uid) return Report(std::move(then), TaskResult<>::Succeeded());
      Forget();  // the file is another identity's now: leave it be
      return Report(std::move(then), TaskResult<>::Faulted(TaskError::Auth(
                                         AuthError::InvalidUserToken, "another identity signed in on this device")));
    // A read error says nothing about the identity, so it stays signed in and the reload can be
    // tried again.
    case FileState::Unreadable:
      return Report(std::move(then), TaskResult<>::Faulted(TaskError::Auth(AuthError::Failure, stored.problem)));
    case FileState::Corrupt:
      Forget();
      return Report(std::move(then),
                    TaskResult<>::Faulted(TaskError::Auth(AuthError::InvalidUserToken, stored.problem)));
    case FileState::Missing:
      // Without a file there is nothing to compare with, so the identity in memory counts as
      // current.
      if (_userFile.empty()) return Report(std::move(then), TaskResult<>::Succeeded());
      Forget();
      return Report(std::move(then), TaskResult<>::Faulted(TaskError::Auth(
                                         AuthError::UserNotFound, "the identity is no longer kept on this device")));
  }
}

void LocalAuthService::UpdateDisplayNameAsync(std::string_view displayName, Continuation<> then) {
  if (!_user) return Report(std::move(then), TaskResult<>::Faulted(NotSigned()));
  // Held in memory: the user file stores the uid alone, so the name does not survive a restart.
  _user->displayName = std::string(displayName);
  Report(std::move(then), TaskResult<>::Succeeded());
}

void LocalAuthService::GetIdTokenAsync(bool forceRefresh, Continuation<std::string> then) {
  if (!_user) return Report(std::move(then), TaskResult<std::string>::Faulted(NotSigned()));
  // A cached token is reused while at least TokenRefreshMarginSeconds remain, the exact margin
  // included. A lifetime shorter than the margin therefore mints a new token on each call.
  const bool fresh =
      !_token.empty() && _tokenUid == _user->uid && _tokenExpiresAt - NowSeconds() >= TokenRefreshMarginSeconds;
  if (fresh && !forceRefresh) return Report(std::move(then), TaskResult<std::string>::Succeeded(_token));
  Report(std::move(then), MintToken());
}

// Needs a current identity, which GetIdTokenAsync checks beforehand.
TaskResult<std::string> LocalAuthService::MintToken() {
  if (_key.empty()) {
    return TaskResult<std::string>::Faulted(TaskError::Auth(AuthError::OperationNotAllowed, _keyProblem));
  }
  IdTokenClaims claims;
  claims.uid = _user->uid;
  claims.provider = std::string(kAnonymousProvider);
  claims.issuedAt = NowSeconds();
  claims.expiresAt = claims.issuedAt + _tokenLifetime.count();
  try {
    // 8 random bytes make 16 hex digits, so two tokens of the same second still differ.
    claims.tokenId = Crypto::ToHex(Crypto::RandomBytes(8));
    _token = IdToken::Sign(claims, _key);
  } catch (const std::exception& e) {
    return TaskResult<std::string>::Faulted(TaskError::Auth(AuthError::Failure, e.what()));
  }
  // Set after signing has succeeded: when it throws, the earlier token keeps its matching uid and
  // expiry.
  _tokenUid = claims.uid;
  _tokenExpiresAt = claims.expiresAt;
  return TaskResult<std::string>::Succeeded(_token);
}

void LocalAuthService::SignOut() {
  // Memory is cleared first, so the identity is gone from this service even if the file cannot be
  // removed.
  Forget();
  if (_userFile.empty()) return;
  std::error_code error;
  // A file that is already missing is not an error here, so signing out twice gives no warning.
  std::filesystem::remove(_userFile, error);
  if (error) eng::Log::Platform(eng::LogLevel::Warning, "the signed-out identity's file stays: " + error.message());
}

}  // namespace sdk
