/*
 * Opens a checked web address by spawning an opener process and keeps the child's pid until
 * waitpid has collected it. Reaping does not block, so an opener still running neither delays the
 * next Open nor the destructor.
 */
#include "platform/sdk/XdgStorePage.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace sdk {
namespace {

// Owns a posix_spawn file-actions object.
class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&_actions); }
  ~FileActions() { posix_spawn_file_actions_destroy(&_actions); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* Get() { return &_actions; }

 private:
  posix_spawn_file_actions_t _actions;
};

}  // namespace

XdgStorePage::~XdgStorePage() { ReapFinished(); }

void XdgStorePage::Open(std::string_view address) {
  CheckWebAddress(address);
  ReapFinished();

  FileActions actions;
  // The opener reads end-of-file instead of sharing the game's standard input.
  posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // The browser it may start lives on: it must not hold the game's sockets and files open.
  posix_spawn_file_actions_addclosefrom_np(actions.Get(), STDERR_FILENO + 1);
#endif
  // argv wants mutable, null-terminated strings; a string_view promises neither, hence the copies.
  std::string program = _opener;
  std::string argument(address);
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  // The error number is the return value here, so strerror gets that and not errno.
  if (const int error = posix_spawnp(&child, program.c_str(), actions.Get(), nullptr, argv, environ); error != 0) {
    throw StorePageError("cannot start " + _opener + " to open the store page: " + std::strerror(error));
  }
  _children.push_back(child);
}

void XdgStorePage::ReapFinished() {
  std::erase_if(_children, [](pid_t child) {
    int status = 0;
    // WNOHANG gives 0 for a child still running, which stays listed. ECHILD means there is no such
    // child left to wait for, so its pid is dropped too.
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    return done == child || (done < 0 && errno == ECHILD);
  });
}

}  // namespace sdk
