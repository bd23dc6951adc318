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

bool IsSafeId(const std::string& id) {
  return !id.empty() && id.size() <= 128 &&
         std::all_of(id.begin(), id.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

nlohmann::json ToJson(const AuthUser& user) {
  nlohmann::json providers = nlohmann::json::array();
  for (const UserInfo& info : user.providerData) {
    providers.push_back(
        {{"providerId", info.providerId}, {"uid", info.uid}, {"displayName", info.displayName}, {"email", info.email}});
  }
  return {
      {"uid", user.uid}, {"displayName", user.displayName}, {"anonymous", user.isAnonymous}, {"providers", providers}};
}

std::string Text(const nlohmann::json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<AuthUser> FromJson(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  AuthUser user;
  user.uid = Text(json, "uid");
  if (!IsSafeId(user.uid)) return std::nullopt;
  user.displayName = Text(json, "displayName");
  const auto anonymous = json.find("anonymous");
  user.isAnonymous = anonymous == json.end() || !anonymous->is_boolean() || anonymous->get<bool>();
  if (const auto providers = json.find("providers"); providers != json.end() && providers->is_array()) {
    for (const nlohmann::json& entry : *providers) {
      if (!entry.is_object() || Text(entry, "providerId").empty()) return std::nullopt;
      user.providerData.push_back(
          {Text(entry, "providerId"), Text(entry, "uid"), Text(entry, "displayName"), Text(entry, "email")});
    }
  }
  return user;
}

std::int64_t NowSeconds() {
  const std::int64_t millis = eng::Clock::Current().UnixMillis();
  return millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000);
}

TaskError NotSigned() { return TaskError::Auth(AuthError::NoSignedInUser, "no identity is signed in"); }

TaskError Unreachable(std::string_view providerId) {
  return TaskError::Auth(
      AuthError::ProviderUnavailable,
      "sign-in with " + std::string(providerId) + " needs its identity provider, which this build cannot reach");
}

}  // namespace

LocalAuthService::LocalAuthService(LocalAuthOptions options)
    : _userFile(std::move(options.userFile)),
      _tokenLifetime(options.tokenLifetime),
      _scheduler(options.scheduler ? std::move(options.scheduler) : Scheduler::MainThread()) {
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

  if (_userFile.empty()) {
    try {
      _userFile = eng::AppPaths::DataFolder() / UserFileName;
    } catch (const eng::FileError& e) {
      eng::Log::Platform(eng::LogLevel::Warning,
                         std::string("the signed-in identity is kept for this run only: ") + e.what());
    }
  }
  if (StoredUser stored = ReadUserFile(); stored.state == FileState::Found) _user = std::move(stored.user);
}

template <class T>
void LocalAuthService::Report(Continuation<T> then, TaskResult<T> result) {
  if (!then) return;
  _scheduler->Post([then = std::move(then), result = std::move(result)] { then(result); });
}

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
  if (!text) return stored;
  if (std::optional<AuthUser> user = FromJson(nlohmann::json::parse(*text, nullptr, false))) {
    stored.state = FileState::Found;
    stored.user = std::move(*user);
    return stored;
  }
  // Kept aside rather than overwritten by the next sign-in, so that nothing is lost for good.
  stored.state = FileState::Corrupt;
  stored.problem = "the file of the signed-in identity is unreadable: " + _userFile.string();
  std::error_code ignored;
  std::filesystem::rename(_userFile, _userFile.string() + ".corrupt", ignored);
  eng::Log::Platform(eng::LogLevel::Warning, stored.problem + " (kept aside as .corrupt)");
  return stored;
}

std::string LocalAuthService::WriteUserFile(const AuthUser& user) {
  if (_userFile.empty()) return {};
  try {
    eng::FileIO::WriteText(_userFile, ToJson(user).dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
    return {};
  } catch (const eng::FileError& e) {
    return e.what();
  }
}

std::optional<TaskError> LocalAuthService::Adopt(AuthUser user) {
  if (std::string problem = WriteUserFile(user); !problem.empty()) {
    return TaskError::Auth(AuthError::Failure, "the identity cannot be kept: " + problem);
  }
  if (!_user || _user->uid != user.uid) _token.clear();
  _user = std::move(user);
  return std::nullopt;
}

void LocalAuthService::Forget() {
  _user.reset();
  _token.clear();
  _tokenUid.clear();
  if (_userFile.empty()) return;
  std::error_code error;
  std::filesystem::remove(_userFile, error);
  if (error) eng::Log::Platform(eng::LogLevel::Warning, "the signed-out identity's file stays: " + error.message());
}

void LocalAuthService::SignInAnonymouslyAsync(Continuation<AuthUser> then) {
  if (_user && _user->isAnonymous) return Report(std::move(then), TaskResult<AuthUser>::Succeeded(*_user));
  // Without a key no token could be minted: refuse the identity now rather than at the first token.
  if (_key.empty()) {
    return Report(std::move(then),
                  TaskResult<AuthUser>::Faulted(TaskError::Auth(AuthError::OperationNotAllowed, _keyProblem)));
  }
  AuthUser user;
  try {
    user.uid = Crypto::ToHex(Crypto::RandomBytes(16));
  } catch (const CryptoError& e) {
    return Report(std::move(then), TaskResult<AuthUser>::Faulted(TaskError::Auth(AuthError::Failure, e.what())));
  }
  if (std::optional<TaskError> fault = Adopt(user)) {
    return Report(std::move(then), TaskResult<AuthUser>::Faulted(std::move(*fault)));
  }
  Report(std::move(then), TaskResult<AuthUser>::Succeeded(std::move(user)));
}

void LocalAuthService::SignInWithCredentialAsync(const Credential& credential, Continuation<AuthUser> then) {
  Report(std::move(then), TaskResult<AuthUser>::Faulted(Unreachable(credential.providerId)));
}

void LocalAuthService::LinkWithCredentialAsync(const Credential& credential, Continuation<AuthUser> then) {
  Report(std::move(then), TaskResult<AuthUser>::Faulted(_user ? Unreachable(credential.providerId) : NotSigned()));
}

void LocalAuthService::UnlinkAsync(std::string_view providerId, Continuation<AuthUser> then) {
  if (!_user) return Report(std::move(then), TaskResult<AuthUser>::Faulted(NotSigned()));
  AuthUser user = *_user;
  const auto entry = std::find_if(user.providerData.begin(), user.providerData.end(),
                                  [&](const UserInfo& info) { return info.providerId == providerId; });
  if (entry == user.providerData.end()) {
    return Report(std::move(then),
                  TaskResult<AuthUser>::Faulted(TaskError::Auth(
                      AuthError::NoSuchProvider, "the identity is not linked with " + std::string(providerId))));
  }
  user.providerData.erase(entry);
  user.isAnonymous = user.providerData.empty();
  _token.clear();  // its provider claim is stale
  if (std::optional<TaskError> fault = Adopt(user)) {
    return Report(std::move(then), TaskResult<AuthUser>::Faulted(std::move(*fault)));
  }
  Report(std::move(then), TaskResult<AuthUser>::Succeeded(std::move(user)));
}

void LocalAuthService::ReloadUserAsync(Continuation<> then) {
  if (!_user) return Report(std::move(then), TaskResult<>::Faulted(NotSigned()));
  StoredUser stored = ReadUserFile();
  switch (stored.state) {
    case FileState::Found:
      if (stored.user.uid == _user->uid) {
        _user = std::move(stored.user);
        return Report(std::move(then), TaskResult<>::Succeeded());
      }
      _user.reset();  // another identity's file: it is theirs now, keep it
      _token.clear();
      return Report(std::move(then), TaskResult<>::Faulted(TaskError::Auth(
                                         AuthError::InvalidUserToken, "another identity signed in on this device")));
    case FileState::Unreadable:
      return Report(std::move(then), TaskResult<>::Faulted(TaskError::Auth(AuthError::Failure, stored.problem)));
    case FileState::Corrupt:
      _user.reset();
      _token.clear();
      return Report(std::move(then),
                    TaskResult<>::Faulted(TaskError::Auth(AuthError::InvalidUserToken, stored.problem)));
    case FileState::Missing:
      if (_userFile.empty()) return Report(std::move(then), TaskResult<>::Succeeded());
      _user.reset();
      _token.clear();
      return Report(std::move(then), TaskResult<>::Faulted(TaskError::Auth(
                                         AuthError::UserNotFound, "the identity is no longer kept on this device")));
  }
}

void LocalAuthService::UpdateDisplayNameAsync(std::string_view displayName, Continuation<> then) {
  if (!_user) return Report(std::move(then), TaskResult<>::Faulted(NotSigned()));
  AuthUser user = *_user;
  user.displayName = std::string(displayName);
  if (std::optional<TaskError> fault = Adopt(std::move(user))) {
    return Report(std::move(then), TaskResult<>::Faulted(std::move(*fault)));
  }
  Report(std::move(then), TaskResult<>::Succeeded());
}

void LocalAuthService::GetIdTokenAsync(bool forceRefresh, Continuation<std::string> then) {
  if (!_user) return Report(std::move(then), TaskResult<std::string>::Faulted(NotSigned()));
  const bool fresh =
      !_token.empty() && _tokenUid == _user->uid && _tokenExpiresAt - NowSeconds() >= TokenRefreshMarginSeconds;
  if (fresh && !forceRefresh) return Report(std::move(then), TaskResult<std::string>::Succeeded(_token));
  Report(std::move(then), MintToken());
}

TaskResult<std::string> LocalAuthService::MintToken() {
  if (_key.empty())
    return TaskResult<std::string>::Faulted(TaskError::Auth(AuthError::OperationNotAllowed, _keyProblem));
  IdTokenClaims claims;
  claims.uid = _user->uid;
  claims.provider =
      _user->providerData.empty() ? std::string(kAnonymousProvider) : _user->providerData.front().providerId;
  claims.issuedAt = NowSeconds();
  claims.expiresAt = claims.issuedAt + _tokenLifetime.count();
  try {
    claims.tokenId = Crypto::ToHex(Crypto::RandomBytes(8));
    _token = IdToken::Sign(claims, _key);
  } catch (const std::exception& e) {
    return TaskResult<std::string>::Faulted(TaskError::Auth(AuthError::Failure, e.what()));
  }
  _tokenUid = claims.uid;
  _tokenExpiresAt = claims.expiresAt;
  return TaskResult<std::string>::Succeeded(_token);
}

void LocalAuthService::SignOut() { Forget(); }

}  // namespace sdk
