#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace sdk {

// A platform setting that is missing or cannot be read; the message says how to set it and never
// holds a secret.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The platform services' settings, from the environment. None is built into the client.
//   CARDLANE_AUTH_KEY              the sign-in stand-in's token signing key (at least 32 bytes), or
//   CARDLANE_AUTH_KEY_FILE         the path of a file holding it (one trailing line break ignored)
//   CARDLANE_GOOGLE_WEB_CLIENT_ID  the web client id that Google sign-in asks ID tokens for
//   CARDLANE_STORE_URL             the app's store page (http or https)
//   CARDLANE_ATTRIBUTION_TOKEN     the install-attribution app token
//   CARDLANE_ATTRIBUTION_SECRET    the install-attribution app secret
class Settings {
 public:
  static constexpr const char* AuthKeyVariable = "CARDLANE_AUTH_KEY";
  static constexpr const char* AuthKeyFileVariable = "CARDLANE_AUTH_KEY_FILE";
  static constexpr const char* GoogleWebClientIdVariable = "CARDLANE_GOOGLE_WEB_CLIENT_ID";
  static constexpr const char* StoreUrlVariable = "CARDLANE_STORE_URL";
  static constexpr const char* AttributionTokenVariable = "CARDLANE_ATTRIBUTION_TOKEN";
  static constexpr const char* AttributionSecretVariable = "CARDLANE_ATTRIBUTION_SECRET";

  // The variable's value; an empty one counts as unset.
  static std::optional<std::string> Get(const char* name);

  // The token signing key. Throws SettingsError when neither variable is set, the file cannot be
  // read, or the key is shorter than IdToken::MinimumKeyBytes.
  static std::string AuthSigningKey();

  // Empty when unset.
  static std::string GoogleWebClientId();
  static std::string StoreUrl();
  static std::string AttributionToken();
  static std::string AttributionSecret();
};

}  // namespace sdk
