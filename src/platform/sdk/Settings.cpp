/*
 * Reads settings from the environment at each call, without caching. The signing key is the strict
 * one, throwing when it is absent or too short, while the other named settings fall back to an
 * empty string.
 */
#include "platform/sdk/Settings.h"

#include <cstdlib>

#include "platform/core/FileIO.h"
#include "platform/sdk/IdToken.h"

namespace sdk {

std::optional<std::string> Settings::Get(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] == '\0') return std::nullopt;
  return std::string(value);
}

std::string Settings::AuthSigningKey() {
  // The key variable wins: when it is set, the file is not consulted, even if that key proves too
  // short.
  std::optional<std::string> key = Get(AuthKeyVariable);
  if (!key) {
    const std::optional<std::string> file = Get(AuthKeyFileVariable);
    if (!file) {
      throw SettingsError(std::string("no token signing key is set: put one in ") + AuthKeyVariable +
                          ", or the path of a file holding it in " + AuthKeyFileVariable);
    }
    try {
      key = eng::FileIO::ReadText(*file);
    } catch (const eng::FileError& e) {
      throw SettingsError(std::string("the token signing key cannot be read: ") + e.what());
    }
    if (!key) throw SettingsError("the token signing key file does not exist: " + *file);
    // The order matters: a file ending in "\r\n" loses the "\n" first, which exposes the "\r". Of
    // two trailing "\n" only one goes, and the other counts as part of the key.
    if (key->ends_with('\n')) key->pop_back();
    if (key->ends_with('\r')) key->pop_back();
  }
  if (key->size() < IdToken::MinimumKeyBytes) {
    throw SettingsError("the token signing key is too short: it needs at least " +
                        std::to_string(IdToken::MinimumKeyBytes) + " bytes");
  }
  return *key;
}

std::string Settings::GoogleWebClientId() { return Get(GoogleWebClientIdVariable).value_or(""); }
std::string Settings::StoreUrl() { return Get(StoreUrlVariable).value_or(""); }
std::string Settings::AttributionToken() { return Get(AttributionTokenVariable).value_or(""); }
std::string Settings::AttributionSecret() { return Get(AttributionSecretVariable).value_or(""); }

}  // namespace sdk
