/*
 * Checks the SecureStore backends and the choice SecureStore::Create makes between them.
 * ExpectStoreContract holds the rules common to the memory store and the Secret Service store. The
 * factory tests point the session bus variables at nothing, at a dead socket or at a PrivateBus,
 * then expect Connect to return null with a reason, or Create to fall back to memory and log one
 * line. Tests that need dbus-daemon or a real Secret Service skip themselves when it is absent.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <vector>

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/core/MemorySecureStore.h"
#include "platform/core/SecretServiceStore.h"
#include "platform/core/TestFolders.h"

// POSIX leaves this declaration to the program; it hands our environment on to the spawned daemon.
extern char** environ;

using eng::SecureStore;

namespace {

// Every line of the log, game and platform, while it lives.
class CapturedLog {
 public:
  CapturedLog() {
    eng::Log::SetCapture([this](eng::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  // The capture points at this object, so it is removed before lines is destroyed.
  ~CapturedLog() { eng::Log::SetCapture({}); }
  std::string All() const {
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
  }
  std::vector<std::string> lines;
};

// The rules every backend keeps.
void ExpectStoreContract(SecureStore& store, const std::string& prefix) {
  const std::string key = prefix + "auth";
  // A lasting backend may still hold this key, so start from a known absence.
  store.Delete(key);
  EXPECT_FALSE(store.Get(key).has_value());
  store.Set(key, R"({"type":1,"token":"abc"})");
  EXPECT_EQ(R"({"type":1,"token":"abc"})", store.Get(key));
  // 15 counts the NUL: 6 bytes for "second", 1 for the NUL and 8 for "with nul". A backend that
  // handles secrets as C strings would lose the end.
  store.Set(key, std::string("second\0with nul", 15));
  EXPECT_EQ(std::string("second\0with nul", 15), store.Get(key));
  store.Set(key, "");
  // An empty secret is still a stored one and must differ from an absent key.
  EXPECT_EQ("", store.Get(key));
  EXPECT_FALSE(store.Get(prefix + "other").has_value());
  store.Delete(key);
  EXPECT_FALSE(store.Get(key).has_value());
  store.Delete(key);  // twice is fine
}

TEST(MemorySecureStore, KeepsSecretsByKey) {
  eng::MemorySecureStore store;
  EXPECT_EQ("memory", store.BackendName());
  ExpectStoreContract(store, "");
}

// A D-Bus session bus of our own with no Secret Service on it and none to start; a deaf one drops
// every reply, as a wedged bus would.
class PrivateBus {
 public:
  // Writes the configuration, starts the daemon and waits for the address it prints. If the pipe
  // or the start fails, the address stays empty, which the tests take as the sign to skip.
  PrivateBus(const TempFolder& folder, bool deaf = false) {
    const auto config = folder / "bus.conf";
    eng::FileIO::WriteText(config, "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\" "
                                   "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                   "<busconfig><type>session</type><listen>unix:dir=" +
                                       folder.Path().string() +
                                       "</listen><policy context=\"default\"><allow send_destination=\"*\"/>" +
                                       (deaf ? "" : "<allow eavesdrop=\"true\"/>") +
                                       "<allow own=\"*\"/></policy></busconfig>\n");
  int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The daemon's standard output becomes the write end of the pipe, where --print-address=1
    // sends the address.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string configArg = "--config-file=" + config.string();
    // --nofork keeps the daemon in the spawned process, so _pid is the one to signal later. The
    // array only borrows configArg's text, which must outlive the spawn call.
    std::vector<char*> argv = {const_cast<char*>("dbus-daemon"), const_cast<char*>(configArg.c_str()),
                               const_cast<char*>("--nofork"), const_cast<char*>("--print-address=1"), nullptr};
    // posix_spawnp returns an error number and may leave the pid unspecified on failure, so it is
    // set back to -1.
    if (posix_spawnp(&_pid, "dbus-daemon", &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // Our copy of the write end is already closed, so a daemon that exits without printing ends
    // the read at once instead of blocking it. Reading stops at the newline, and the rest of the
    // output is not needed.
    char c;
    while (_pid > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') _address += c;
    ::close(out[0]);
  }
  // Waiting after the signal reaps the child and makes sure it has ended before the test's folder,
  // declared earlier, is removed.
  ~PrivateBus() {
    if (_pid > 0) {
      ::kill(_pid, SIGTERM);
      ::waitpid(_pid, nullptr, 0);
    }
  }
  // A copy would signal and wait for the same process twice.
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  const std::string& Address() const { return _address; }

 private:
  pid_t _pid = -1;
  std::string _address;
};

TEST(SecureStoreFactory, FallsBackToMemoryWithoutASessionBus) {
  const TempFolder folder;
  const ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  // Clearing the address is not enough, because D-Bus clients also look for a socket named bus in
  // the runtime folder. An empty folder closes that way too.
  const ScopedEnv runtime("XDG_RUNTIME_DIR", folder.Path().string());
  CapturedLog log;
  const auto store = SecureStore::Create();
  EXPECT_EQ("memory", store->BackendName());
  ASSERT_EQ(1u, log.lines.size());
  EXPECT_NE(log.lines[0].find("memory"), std::string::npos) << log.lines[0];
  ExpectStoreContract(*store, "");
}

TEST(SecureStoreFactory, FallsBackToMemoryWhenTheBusHasNoSecretService) {
  const TempFolder folder;
  // Declared after folder and before address, so teardown first restores the variable, then stops
  // the daemon, then removes its files.
  const PrivateBus bus(folder);
  if (bus.Address().empty()) GTEST_SKIP() << "dbus-daemon is not available";
  const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.Address());
  std::string whyNot;
  // Connect reports failure by returning null and filling whyNot; it does not throw.
  EXPECT_EQ(nullptr, eng::SecretServiceStore::Connect(std::chrono::seconds(2), &whyNot));
  EXPECT_NE(whyNot.find("Secret Service"), std::string::npos) << whyNot;
  CapturedLog log;
  EXPECT_EQ("memory", SecureStore::Create()->BackendName());
  EXPECT_EQ(1u, log.lines.size());
}

TEST(SecureStoreFactory, ABusThatNeverAnswersIsGivenUpOnTime) {
  const TempFolder folder;
  const PrivateBus bus(folder, /*deaf=*/true);
  if (bus.Address().empty()) GTEST_SKIP() << "dbus-daemon is not available";
  const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.Address());
  std::string whyNot;
  // Waiting for the bus's own 25 s timeout would make ctest's limit fail this test.
  EXPECT_EQ(nullptr, eng::SecretServiceStore::Connect(std::chrono::milliseconds(200), &whyNot));
  EXPECT_NE(whyNot.find("does not answer"), std::string::npos) << whyNot;
}

TEST(SecureStoreFactory, UnreachableBusFallsBack) {
  const TempFolder folder;
  // The address is well formed but has no socket behind it, so the connection itself fails, before
  // any question of which services are there.
  const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (folder / "nobody-listens").string());
  std::string whyNot;
  EXPECT_EQ(nullptr, eng::SecretServiceStore::Connect(std::chrono::seconds(2), &whyNot));
  EXPECT_NE(whyNot.find("session bus"), std::string::npos) << whyNot;
}

TEST(SecretServiceStore, KeepsSecretsByKeyWithoutLoggingThem) {
  auto store = eng::SecretServiceStore::Connect(std::chrono::seconds(2));
  if (!store) GTEST_SKIP() << "no Secret Service on this machine";
  EXPECT_EQ("secret-service", store->BackendName());
  CapturedLog log;
  // This test may run against the user's real keyring, so a random prefix keeps its keys apart
  // from existing entries and from other runs.
  const std::string prefix = "cardlane-test-" + std::to_string(std::random_device()()) + "-";
  ExpectStoreContract(*store, prefix);
  // The secret stored by ExpectStoreContract contains the word token, so finding that word in the
  // log would mean a secret was written there.
  EXPECT_EQ(std::string::npos, log.All().find("token")) << log.All();
}

}  // namespace
