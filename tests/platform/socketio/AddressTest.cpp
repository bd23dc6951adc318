/*
 * Tests how a server URL is split into the parts needed to connect and to write the opening
 * request. Parse yields the security flag, host and port, from which Target and HostHeader build
 * the request text. Input that can't be split cleanly is refused with an exception, and a separate
 * check recognises loopback hosts.
 */
#include <gtest/gtest.h>

#include <utility>

#include "platform/socketio/Address.h"

namespace {

using sio::Address;

TEST(AddressTest, ReadsTheGamesForms) {
  struct Case {
    const char* url;
    bool secure;
    const char* host;
    int port;
    const char* target;
    const char* hostHeader;
  };
  const Case cases[] = {
      {"http://127.0.0.1:3000/socket.io/", false, "127.0.0.1", 3000, "/socket.io/?EIO=4&transport=websocket",
       "127.0.0.1:3000"},
      {"https://game.example.com/socket.io/", true, "game.example.com", 443, "/socket.io/?EIO=4&transport=websocket",
       "game.example.com"},
      {"ws://host:80", false, "host", 80, "/socket.io/?EIO=4&transport=websocket", "host"},
      {"wss://[::1]:8443/io", true, "::1", 8443, "/io/?EIO=4&transport=websocket", "[::1]:8443"},
  };
  for (const auto& c : cases) {
    const Address address = Address::Parse(c.url);
    EXPECT_EQ(address.secure, c.secure) << c.url;
    EXPECT_EQ(address.host, c.host) << c.url;
    EXPECT_EQ(address.port, c.port) << c.url;
    EXPECT_EQ(address.Target(), c.target) << c.url;
    EXPECT_EQ(address.HostHeader(), c.hostHeader) << c.url;
  }
}

TEST(AddressTest, RefusesWhatWouldChangeTheRequest) {
  // Ports 0 and 65536 lie just outside the valid 1 to 65535. A line break in the host would begin
  // a new header line in the request, and a query is refused because Target adds its own.
  const char* cases[] = {
      "",
      "ftp://host/",
      "http://",
      "http://:3000/",
      "http://host:0/",
      "http://host:65536/",
      "http://host:/",
      "http://host:12ab/",
      "http://ho st:3000/",
      "http://host\r\nX-Evil: 1:3000/",
      "http://user@host/",
      "http://host/socket.io/?EIO=3",
      "http://host/socket io/",
      "http://[::1/",
      "http://[::1]x/",
  };
  for (const char* url : cases) EXPECT_THROW(Address::Parse(url), std::invalid_argument) << url;
}

// Loopback decides whether the game server is reached in the clear, so a near miss must not count.
TEST(AddressTest, KnowsTheLoopbackHosts) {
  // The whole 127.x.x.x range counts and letter case is ignored, but a name that merely begins
  // with a loopback host does not count. An empty host is not loopback either.
  const std::pair<const char*, bool> cases[] = {
      {"localhost", true},      {"LocalHost", true},          {"127.0.0.1", true},     {"127.10.20.30", true},
      {"::1", true},            {"[::1]", true},              {"localhost.evil.example", false},
      {"127.0.0.1.example.com", false}, {"128.0.0.1", false}, {"10.0.0.1", false},    {"::2", false},
      {"game.example.com", false},      {"", false},
  };
  for (const auto& [host, loopback] : cases) EXPECT_EQ(Address::IsLoopbackHost(host), loopback) << host;
}

}  // namespace
