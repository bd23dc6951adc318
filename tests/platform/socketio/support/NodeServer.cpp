/*
 * Runs the fixture script under node as a child process tied to this one by two pipes. The child's
 * stdout delivers the port, and the constructor blocks until that line has come. The child's stdin
 * carries no data: the destructor closes it as the signal to stop. Tests ask Unavailable first, so
 * that they can skip when node or its modules are absent.
 */
#include "platform/socketio/support/NodeServer.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace siotest {
namespace {

const std::string SourceDir = CARDLANE_SOURCE_DIR;
const std::string Modules = SourceDir + "/tests/server/node_modules";
const std::string Script = SourceDir + "/tests/platform/socketio/fixture/server.js";

// Looks in two fixed directories and not along PATH; the result is empty when neither has an
// executable node.
std::string FindNode() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin"}) {
    const std::string path = std::string(dir) + "/node";
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return {};
}

}  // namespace

std::string NodeServer::Unavailable() {
  if (FindNode().empty()) return "node is not installed";
  if (!std::filesystem::exists(Modules + "/socket.io")) return "tests/server/node_modules is missing (npm ci)";
  return {};
}

NodeServer::NodeServer(std::vector<std::string> extraArgs) {
  int in[2];
  int out[2];
  // O_CLOEXEC keeps the child from inheriting the parent's ends. If it held the write end of its
  // own stdin, closing ours would never bring it end of file. The copies made by dup2 as 0 and 1
  // do stay open.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);

  const std::string node = FindNode();
  std::vector<std::string> argv = {node, Script, Modules};
  argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
  std::vector<char*> raw;
  // These pointers refer into the strings of argv, which must stay unchanged until the spawn. The
  // list ends with a null pointer.
  for (auto& arg : argv) raw.push_back(arg.data());
  raw.push_back(nullptr);
  const int rc = posix_spawn(&_pid, node.c_str(), &actions, nullptr, raw.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  // With the parent's copy of the write end closed, read() reports end of file if the child dies
  // early.
  close(out[1]);
  _stdin = in[1];
  if (rc != 0) {
    close(out[0]);
    throw std::runtime_error("cannot start node");
  }

  // "PORT <n>\n", within a few seconds.
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd fd{out[0], POLLIN, 0};
    // Waits in slices of 100 ms so that the deadline of 15 seconds is looked at even when the
    // child prints nothing.
    if (poll(&fd, 1, 100) <= 0) continue;
    char buffer[256];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  if (line.rfind("PORT ", 0) != 0) throw std::runtime_error("the fixture server did not start: " + line);
  // Skips the five characters of "PORT ", so "PORT 8080" gives 8080; atoi stops at the line's end.
  _port = std::atoi(line.c_str() + 5);
}

NodeServer::~NodeServer() {
  if (_stdin >= 0) close(_stdin);
  if (_pid <= 0) return;
  // Allows 50 times 20 ms, about a second, for the child to leave by itself.
  for (int i = 0; i < 50; ++i) {
    if (waitpid(_pid, nullptr, WNOHANG) == _pid) return;
    usleep(20000);
  }
  kill(_pid, SIGKILL);
  // Collects the killed child, which would otherwise remain as a zombie.
  waitpid(_pid, nullptr, 0);
}

std::string NodeServer::Address(const std::string& scheme, const std::string& host) const {
  return scheme + "://" + host + ":" + std::to_string(_port) + "/socket.io/";
}

}  // namespace siotest
