#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/AuthService.h"
#include "platform/sdk/Scheduler.h"

namespace sdk {

struct LocalAuthOptions {
  // Empty: UserFileName in the app data folder.
  std::filesystem::path userFile;
  // None: Settings::AuthSigningKey() (the environment). A test server's key can be given here.
  std::optional<std::string> signingKey;
  std::chrono::seconds tokenLifetime{3600};
  // Null: Scheduler::MainThread().
  std::shared_ptr<Scheduler> scheduler;
};

// The sign-in service on this machine alone: anonymous identities whose ID tokens (IdToken, signed
// with the key of the settings) a game server holding the same key can verify. The signed-in
// identity survives restarts in the user file, which holds its uid and nothing else: tokens are
// minted on demand and live in memory, as does a display name. No Google or Apple provider can be
// reached from here: credential sign-in and linking fault with AuthError::ProviderUnavailable, so
// an identity never has a linked provider.
class LocalAuthService final : public AuthService {
 public:
  static constexpr const char* UserFileName = "auth-user.json";
  // A cached token this close to its expiry is minted again.
  static constexpr std::int64_t TokenRefreshMarginSeconds = 300;

  explicit LocalAuthService(LocalAuthOptions options = {});

  std::optional<AuthUser> CurrentUser() const override { return _user; }
  void SignInAnonymouslyAsync(Continuation<AuthUser> then) override;
  void SignInWithCredentialAsync(const Credential& credential, Continuation<AuthUser> then) override;
  void LinkWithCredentialAsync(const Credential& credential, Continuation<AuthUser> then) override;
  void UnlinkAsync(std::string_view providerId, Continuation<AuthUser> then) override;
  void ReloadUserAsync(Continuation<> then) override;
  void UpdateDisplayNameAsync(std::string_view displayName, Continuation<> then) override;
  void GetIdTokenAsync(bool forceRefresh, Continuation<std::string> then) override;
  void SignOut() override;

 private:
  enum class FileState { Missing, Found, Corrupt, Unreadable };
  struct StoredUser {
    FileState state = FileState::Missing;
    std::string uid;
    std::string problem;
  };

  template <class T>
  void Report(Continuation<T> then, TaskResult<T> result);
  StoredUser ReadUserFile();
  // Empty on success, else why the identity could not be kept.
  std::string WriteUserFile(const std::string& uid);
  // The identity and its token leave memory; the file stays.
  void Forget();
  TaskResult<std::string> MintToken();

  std::filesystem::path _userFile;
  std::string _key;
  std::string _keyProblem;
  std::chrono::seconds _tokenLifetime;
  std::shared_ptr<Scheduler> _scheduler;

  std::optional<AuthUser> _user;
  std::string _token;
  std::string _tokenUid;
  std::int64_t _tokenExpiresAt = 0;
};

}  // namespace sdk
