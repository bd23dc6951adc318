#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace siotest {

// The fixture server (fixture/server.js) in a child process on 127.0.0.1. It stops when this object
// goes: its stdin closes, and it is killed if it lingers.
class NodeServer {
 public:
  // Empty when node or the test server's node_modules are missing.
  static std::string Unavailable();

  explicit NodeServer(std::vector<std::string> extraArgs = {});
  ~NodeServer();
  NodeServer(const NodeServer&) = delete;
  NodeServer& operator=(const NodeServer&) = delete;

  int Port() const { return _port; }
  std::string Address(const std::string& scheme = "http", const std::string& host = "127.0.0.1") const;

 private:
  pid_t _pid = -1;
  int _stdin = -1;
  int _port = 0;
};

}  // namespace siotest
