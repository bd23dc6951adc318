/*
 * Moves the credentials between the LocalAuthInfo record, its JSON text and the secure store. Load
 * and Save both go through Store(), and turn a failing store into a warning, so callers see either
 * a complete record or Null.
 */
#include "net/LocalAuthInfo.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/SecureStore.h"

namespace {

// A function-local static exists from its first use, so a store can be installed during static
// initialisation as well.
std::shared_ptr<eng::SecureStore>& InstalledStore() {
  static std::shared_ptr<eng::SecureStore> store;
  return store;
}

// A missing key succeeds and leaves out at its default; a null, a fraction or a number outside
// first..last fails. The range is tested before the cast, so out is written only with a value
// between the two.
template <class Enum>
bool ReadEnum(const nlohmann::json& object, const char* key, Enum first, Enum last, Enum& out) {
  const auto found = object.find(key);
  if (found == object.end()) return true;
  if (!found->is_number_integer()) return false;
  const auto value = found->get<std::int64_t>();
  if (value < static_cast<int>(first) || value > static_cast<int>(last)) return false;
  out = static_cast<Enum>(value);
  return true;
}

// Unlike ReadEnum, an explicit null counts as missing.
bool ReadText(const nlohmann::json& object, const char* key, std::string& out) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return true;
  if (!found->is_string()) return false;
  out = found->get<std::string>();
  return true;
}

}  // namespace

std::string LocalAuthInfo::ToJson() const {
  // The enums are stored as their numbers, so renumbering them would change the meaning of records
  // already on devices.
  return nlohmann::json{{"type", static_cast<int>(type)},
                        {"id", id},
                        {"token", token},
                        {"authProvider", static_cast<int>(authProvider)}}
      .dump();
}

LocalAuthInfo LocalAuthInfo::FromJson(std::string_view text) {
  // With exceptions off, malformed text yields a discarded value, which is no object and so ends
  // in Null.
  const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
  if (!object.is_object()) return Null();
  LocalAuthInfo info;
  const bool readable = ReadEnum(object, "type", AuthType::None, AuthType::Firebase, info.type) &&
                        ReadText(object, "id", info.id) && ReadText(object, "token", info.token) &&
                        ReadEnum(object, "authProvider", FirebaseAuthProvider::Anonymously,
                                 FirebaseAuthProvider::Facebook, info.authProvider);
  // All or nothing: {"id":"a","token":5} fails at the token and the id already read is thrown away
  // with it, whereas {"id":"a"} is kept with the other fields at their defaults.
  return readable ? info : Null();
}

LocalAuthInfo LocalAuthInfo::Load() {
  try {
    const std::optional<std::string> stored = Store().Get(AuthInfoKey);
    return stored ? FromJson(*stored) : Null();
  } catch (const std::exception& error) {
    eng::Log::Platform(eng::LogLevel::Warning, std::string("stored credentials unreadable: ") + error.what());
    return Null();
  }
}

void LocalAuthInfo::Save() const {
  try {
    // ToJson runs inside the try as well, because dump() throws on text that is not valid UTF-8.
    Store().Set(AuthInfoKey, ToJson());
  } catch (const std::exception& error) {
    eng::Log::Platform(eng::LogLevel::Warning, std::string("credentials not stored: ") + error.what());
  }
}

void LocalAuthInfo::SetStore(std::shared_ptr<eng::SecureStore> store) { InstalledStore() = std::move(store); }

// The reference is borrowed: SetStore may destroy the store behind it, so fetch it for each use.
eng::SecureStore& LocalAuthInfo::Store() {
  if (const auto& store = InstalledStore()) return *store;
  return eng::SecureStore::Default();
}
