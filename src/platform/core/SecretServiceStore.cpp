/*
 * Keeps secrets in the desktop's Secret Service through libsecret, each found by a text key. A
 * store is handed out only after a probe on a separate, short-lived D-Bus connection has shown
 * that the service owns its name or can be started, and that it replies. Lookups, stores and
 * deletes then go through libsecret's blocking calls under one shared schema. Probe and operations
 * alike run against a watchdog that cancels them when time is up. Probe failures come back as a
 * reason text, while failed operations throw SecureStoreError.
 */
#include "platform/core/SecretServiceStore.h"

#include <gio/gio.h>
#include <libsecret/secret.h>
#include <sys/stat.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

namespace eng {
namespace {

constexpr const char* kServiceName = "org.freedesktop.secrets";
// Long enough for the player to answer an unlock prompt, short enough that nothing waits forever.
constexpr std::chrono::seconds kOperationTimeout{30};

// Built once and kept for the life of the process, so the returned pointer stays valid.
// Zero-initialising the struct leaves the attribute after "key" with a null name, which is how
// libsecret finds the end of the list.
const SecretSchema* Schema() {
  static const SecretSchema schema = [] {
    SecretSchema s{};
    s.name = "cardlane";
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0].name = "key";
    s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
    return s;
  }();
  return &schema;
}

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
// A private connection: closed here, not left to linger in GLib's worker thread.
struct ConnectionClose {
  void operator()(GDBusConnection* connection) const {
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
  }
};
struct GVariantUnref {
  void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
struct SecretValueUnref {
  void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using Variant = std::unique_ptr<GVariant, GVariantUnref>;

// Owns the GError that a GLib call may fill in.
class Error {
 public:
  Error() = default;
  ~Error() {
    if (_error != nullptr) g_error_free(_error);
  }
  Error(const Error&) = delete;
  Error& operator=(const Error&) = delete;

  // GLib expects the pointer to be null when a call starts. One Error can therefore serve several
  // calls in a row only while each of them succeeds, which is why ServiceAnswers returns at the
  // first failure.
  GError** Out() { return &_error; }
  explicit operator bool() const { return _error != nullptr; }
  std::string Message() const { return _error != nullptr ? _error->message : "unknown error"; }

 private:
  GError* _error = nullptr;
};

// A cancellable that a watchdog thread cancels when the call takes longer than the timeout.
class Deadline {
 public:
  explicit Deadline(std::chrono::milliseconds timeout) : _cancellable(g_cancellable_new()) {
    _watchdog = std::thread([this, timeout] {
      std::unique_lock lock(_mutex);
      // The predicate's value is returned: true when the destructor ended the wait early, false
      // when the time ran out first, and only then is the call cancelled. Checking _finished also
      // covers spurious wake-ups and a destructor that runs before this thread starts waiting.
      if (!_done.wait_for(lock, timeout, [this] { return _finished; })) g_cancellable_cancel(_cancellable.get());
    });
  }
  ~Deadline() {
    {
      std::lock_guard lock(_mutex);
      _finished = true;
    }
    _done.notify_one();
    // The thread uses the mutex, the condition and the cancellable through this, so it must have
    // ended before those members are destroyed.
    _watchdog.join();
  }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

  GCancellable* Get() const { return _cancellable.get(); }

 private:
  std::unique_ptr<GCancellable, GObjectUnref> _cancellable;
  std::mutex _mutex;
  std::condition_variable _done;
  bool _finished = false;
  std::thread _watchdog;
};

// The session bus as GLib would find it, but never autolaunched: a machine without one has no
// Secret Service to offer.
std::string SessionBusAddress() {
  // An explicit address wins. Otherwise the conventional socket is tried: a runtime folder of
  // /run/user/1000 gives "unix:path=/run/user/1000/bus". An empty result means no bus was found.
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && address[0] != '\0') {
    return address;
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] != '/') return {};
  const std::string socket = (std::filesystem::path(runtime) / "bus").string();
  struct stat info {};
  if (::stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return {};
  // Characters with a meaning in D-Bus addresses must be escaped, so a space in the path becomes
  // "%20". GLib allocates the result, which is copied before it is freed.
  gchar* escaped = g_dbus_address_escape_value(socket.c_str());
  std::string address = std::string("unix:path=") + escaped;
  g_free(escaped);
  return address;
}

// Calls a method of the bus daemon itself and blocks for the reply. Null means failure, with the
// reason in error; a reply of another type than the one asked for counts as failure too. Floating
// parameters, as g_variant_new returns them, are consumed by the call.
Variant CallBus(GDBusConnection* bus, const char* method, GVariant* parameters, const GVariantType* reply,
                const Deadline& deadline, int timeoutMs, Error& error) {
  return Variant(g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                             "org.freedesktop.DBus", method, parameters, reply,
                                             G_DBUS_CALL_FLAGS_NONE, timeoutMs, deadline.Get(), error.Out()));
}

// Whether a Secret Service owns its name, or can be started, and answers, all within the timeout.
bool ServiceAnswers(std::chrono::milliseconds timeout, std::string& whyNot) {
  const std::string address = SessionBusAddress();
  if (address.empty()) {
    whyNot = "no session bus";
    return false;
  }
  // One deadline spans every step below, so with a timeout of 2000 ms a connection that took 1500
  // ms leaves about 500 ms for all the calls together, although each is also given timeoutMs.
  const Deadline deadline(timeout);
  const int timeoutMs = static_cast<int>(timeout.count());
  Error error;
  // Not a "message bus connection": GLib would then send Hello itself, without a way to cancel it,
  // and a bus that never answers would hold us for its 25 s default.
  std::unique_ptr<GDBusConnection, ConnectionClose> bus(g_dbus_connection_new_for_address_sync(
      address.c_str(), G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT, nullptr, deadline.Get(), error.Out()));
  if (!bus) {
    whyNot = "cannot reach the session bus: " + error.Message();
    return false;
  }
  // The bus requires Hello as the first message of a connection and refuses other calls before it.
  if (!CallBus(bus.get(), "Hello", nullptr, G_VARIANT_TYPE("(s)"), deadline, timeoutMs, error)) {
    whyNot = "the session bus does not answer: " + error.Message();
    return false;
  }

  const Variant owned = CallBus(bus.get(), "NameHasOwner", g_variant_new("(s)", kServiceName), G_VARIANT_TYPE("(b)"),
                                deadline, timeoutMs, error);
  if (!owned) {
    whyNot = "the session bus does not answer: " + error.Message();
    return false;
  }
  gboolean hasOwner = FALSE;
  g_variant_get(owned.get(), "(b)", &hasOwner);
  if (!hasOwner) {
    // The number in the reply tells a fresh start from a service already running. Either will do,
    // so only the arrival of a reply is checked.
    const Variant started = CallBus(bus.get(), "StartServiceByName", g_variant_new("(su)", kServiceName, 0u),
                                    G_VARIANT_TYPE("(u)"), deadline, timeoutMs, error);
    if (!started) {
      whyNot = "no Secret Service on the session bus: " + error.Message();
      return false;
    }
  }

  // Owning the name does not prove that the process still handles messages, so it must answer a
  // Ping as well.
  const Variant pong(g_dbus_connection_call_sync(bus.get(), kServiceName, "/org/freedesktop/secrets",
                                                 "org.freedesktop.DBus.Peer", "Ping", nullptr, nullptr,
                                                 G_DBUS_CALL_FLAGS_NONE, timeoutMs, deadline.Get(), error.Out()));
  if (!pong) {
    whyNot = "the Secret Service does not answer: " + error.Message();
    return false;
  }
  return true;
}

[[noreturn]] void Fail(std::string_view what, const Error& error) {
  throw SecureStoreError("Secret Service " + std::string(what) + " failed: " + error.Message());
}

}  // namespace

// Returns null when the probe fails, and only then writes the reason, if the caller passed a place
// for it.
std::unique_ptr<SecretServiceStore> SecretServiceStore::Connect(std::chrono::milliseconds timeout,
                                                                std::string* whyNot) {
  std::string reason;
  if (!ServiceAnswers(timeout, reason)) {
    if (whyNot != nullptr) *whyNot = std::move(reason);
    return nullptr;
  }
  return std::unique_ptr<SecretServiceStore>(new SecretServiceStore());
}

std::optional<std::string> SecretServiceStore::Get(std::string_view key) {
  // libsecret takes a null-terminated string, which a string_view does not promise, hence the
  // copy.
  const std::string keyText(key);
  const Deadline deadline(kOperationTimeout);
  Error error;
  std::unique_ptr<SecretValue, SecretValueUnref> value(
      secret_password_lookup_binary_sync(Schema(), deadline.Get(), error.Out(), "key", keyText.c_str(), nullptr));
  // A null result stands for both a failed lookup and an absent key. The error must be tested
  // first, or a failure would pass for a missing secret.
  if (error) Fail("lookup", error);
  if (!value) return std::nullopt;
  gsize length = 0;
  const gchar* bytes = secret_value_get(value.get(), &length);
  // Copied by length, so zero bytes inside the secret survive, and copied before value releases
  // the buffer.
  return std::string(bytes, length);
}

// Stores under the same "key" attribute that Get and Delete match on, so setting a key again
// replaces its secret. The label is only the display name and plays no part in lookups.
void SecretServiceStore::Set(std::string_view key, std::string_view secret) {
  const std::string keyText(key);
  const std::string label = "cardlane: " + keyText;
  std::unique_ptr<SecretValue, SecretValueUnref> value(
      secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "application/octet-stream"));
  const Deadline deadline(kOperationTimeout);
  Error error;
  if (!secret_password_store_binary_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.get(),
                                         deadline.Get(), error.Out(), "key", keyText.c_str(), nullptr)) {
    Fail("store", error);
  }
}

void SecretServiceStore::Delete(std::string_view key) {
  const std::string keyText(key);
  const Deadline deadline(kOperationTimeout);
  Error error;
  // False without an error only means there was nothing to remove.
  secret_password_clear_sync(Schema(), deadline.Get(), error.Out(), "key", keyText.c_str(), nullptr);
  if (error) Fail("delete", error);
}

}  // namespace eng
