/*
 * Reaches the test game server over HTTP with JSON bodies and, when none is running yet, starts
 * one as a child process. The first use of the shared server tries the port file named in the
 * environment, else spawns node and polls until the new server answers a ping. A call then opens a
 * connection to the control port, sends one request and turns a failing answer into an exception.
 * A server instance is made by a POST, removed by a DELETE, and puts its id before the routes it
 * calls.
 */
#include "e2e/support/TestServer.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace e2e {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;

const std::filesystem::path SourceDir = CARDLANE_SOURCE_DIR;
const std::filesystem::path ServerScript = SourceDir / "tests/server/server.js";
const std::filesystem::path Modules = SourceDir / "tests/server/node_modules";

std::string Node() { return CARDLANE_NODE; }

// Gives nothing for a file that is absent, half written or not a JSON object, so Start can poll it
// while the server is still coming up.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  auto value = nlohmann::json::parse(in, nullptr, false);
  if (value.is_discarded() || !value.is_object()) return std::nullopt;
  return value;
}

// Blocks until the answer is read, on a connection of its own, so calls share no state. Connection
// errors surface as Boost's system_error, which is a std::runtime_error like the two thrown below.
nlohmann::json Request(int port, std::string_view method, std::string_view target, const nlohmann::json& body) {
  boost::asio::io_context io;
  beast::tcp_stream stream(io);
  stream.expires_after(std::chrono::seconds(10));
  stream.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
  http::request<http::string_body> request(http::string_to_verb({method.data(), method.size()}),
                                           {target.data(), target.size()}, 11);
  request.set(http::field::host, "127.0.0.1");
  request.set(http::field::content_type, "application/json");
  request.body() = body.dump();
  request.prepare_payload();
  http::write(stream, request);
  beast::flat_buffer buffer;
  http::response<http::string_body> response;
  http::read(stream, buffer, response);
  beast::error_code ignored;
  stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
  auto value = nlohmann::json::parse(response.body(), nullptr, false);
  if (value.is_discarded()) throw std::runtime_error("test server: no JSON in the answer to " + std::string(target));
  // Only 200 counts as success. The message is the answer's "error" member or, without one, the
  // whole body.
  if (response.result() != http::status::ok) {
    throw std::runtime_error("test server: " + std::string(method) + " " + std::string(target) + ": " +
                             value.value("error", response.body()));
  }
  return value;
}

}  // namespace

std::string TestServer::Unavailable() {
  if (Node().empty()) return "node was not found when the build was configured";
  if (!std::filesystem::exists(Modules / "socket.io")) return "tests/server/node_modules is missing (scripts/setup)";
  return {};
}

TestServer& TestServer::Shared() {
  // Both statics are set up once. The inner one owns the process, and its destruction at program
  // exit is what stops a spawned server.
  static TestServer* shared = [] {
    static TestServer server;
    const char* portFile = std::getenv("CARDLANE_TEST_SERVER_FILE");
    if (!portFile || !server.Attach(portFile)) server.Start();
    return &server;
  }();
  return *shared;
}

bool TestServer::Attach(const std::string& portFile) {
  const auto info = ReadJsonFile(portFile);
  if (!info || !info->contains("control")) return false;
  // Set before the ping because Call reads it; the file of a server that is gone fails the ping,
  // which puts this back to 0.
  _control = info->at("control").get<int>();
  try {
    Call("GET", "/ping");
    return true;
  } catch (const std::exception&) {
    _control = 0;
    return false;
  }
}

void TestServer::Start() {
  if (const std::string why = Unavailable(); !why.empty()) throw std::runtime_error("no test server: " + why);
  char pattern[] = "/tmp/cardlane-e2e-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a folder for the test server");
  _directory = pattern;
  const std::string portFile = _directory + "/server.json";
  std::vector<std::string> argv = {Node(), ServerScript.string(), "--port-file", portFile, "--quiet",
                                   "--parent-pid", std::to_string(getpid()), "--lifetime", "1800"};
  // These pointers lead into the strings of argv, which must stay unchanged until the spawn; the
  // closing null marks the end of the list.
  std::vector<char*> raw;
  for (std::string& arg : argv) raw.push_back(arg.data());
  raw.push_back(nullptr);
  if (posix_spawn(&_child, argv[0].c_str(), nullptr, nullptr, raw.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + argv[0]);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < deadline) {
    if (Attach(portFile)) return;
    // A child that exited early ends the wait at once. It is reaped here, so its id is cleared to
    // keep the destructor from signalling a process that has since taken the number.
    if (waitpid(_child, nullptr, WNOHANG) == _child) {
      _child = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  throw std::runtime_error("the test server did not start");
}

// An attached server leaves both members at their defaults and keeps running. A spawned one gets
// up to 100 waits of 20 ms, about 2 s, to obey SIGTERM.
TestServer::~TestServer() {
  if (_child > 0) {
    kill(_child, SIGTERM);
    for (int i = 0; i < 100 && waitpid(_child, nullptr, WNOHANG) != _child; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Signal 0 only tests whether the process exists. A child that outlasted SIGTERM is killed and
    // then collected, so that no zombie stays.
    if (kill(_child, 0) == 0) {
      kill(_child, SIGKILL);
      waitpid(_child, nullptr, 0);
    }
  }
  if (!_directory.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(_directory, ignored);
  }
}

nlohmann::json TestServer::Call(std::string_view method, std::string_view target, const nlohmann::json& body) const {
  return Request(_control, method, target, body);
}

ServerInstance::ServerInstance(nlohmann::json options, nlohmann::json scenario) {
  const auto made = TestServer::Shared().Call("POST", "/instances", {{"options", options}, {"scenario", scenario}});
  _id = made.at("id").get<std::string>();
  _port = made.at("port").get<int>();
}

ServerInstance::~ServerInstance() {
  try {
    Call("DELETE", "");
  } catch (const std::exception&) {
    // The server went first; nothing is left to close.
  }
}

// An empty route addresses the instance itself, as the destructor does; with the id "7", "/log"
// becomes "/instances/7/log".
nlohmann::json ServerInstance::Call(std::string_view method, std::string_view route, const nlohmann::json& body) const {
  return TestServer::Shared().Call(method, "/instances/" + _id + std::string(route), body);
}

void ServerInstance::SetScenario(const nlohmann::json& scenario) const { Call("POST", "/scenario", scenario); }
void ServerInstance::SetOptions(const nlohmann::json& options) const { Call("POST", "/options", options); }
int ServerInstance::Push(const nlohmann::json& push) const { return Call("POST", "/push", push).at("sent"); }
int ServerInstance::Release(const nlohmann::json& which) const { return Call("POST", "/release", which).at("released"); }
int ServerInstance::Drop(std::string_view mode) const { return Call("POST", "/drop", {{"mode", mode}}).at("dropped"); }
int ServerInstance::DropSocket(std::string_view socket, std::string_view mode) const {
  return Call("POST", "/drop", {{"socket", socket}, {"mode", mode}}).at("dropped");
}
int ServerInstance::Disconnect() const { return Call("POST", "/disconnect").at("disconnected"); }
void ServerInstance::Stop(std::string_view mode) const { Call("POST", "/stop", {{"mode", mode}}); }
void ServerInstance::Start() const { Call("POST", "/start"); }
nlohmann::json ServerInstance::Clients() const { return Call("GET", "/clients"); }
nlohmann::json ServerInstance::Held() const { return Call("GET", "/held"); }
nlohmann::json ServerInstance::Battles() const { return Call("GET", "/battles"); }
nlohmann::json ServerInstance::EndSeason() const { return Call("POST", "/season/end"); }

std::vector<nlohmann::json> ServerInstance::Entries(std::string_view kind) const {
  std::vector<nlohmann::json> found;
  const auto log = Call("GET", "/log");  // kept: a range-for would not keep the temporary alive
  for (const auto& entry : log.at("entries")) {
    // An entry without a kind compares as empty text, so it is passed over instead of throwing.
    if (entry.value("kind", "") == kind) found.push_back(entry);
  }
  return found;
}

}  // namespace e2e
