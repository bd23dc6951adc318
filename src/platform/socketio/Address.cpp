/*
 * Splits a socket.io URL into security, host, port and path, and builds the handshake's request
 * target and Host header from those parts. Parse works from left to right and ends in Fail at the
 * first part that does not fit, so a caller gets a complete Address or an exception.
 */
#include "platform/socketio/Address.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

#include <boost/asio/ip/address.hpp>

namespace sio {
namespace {

bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_';
}

// There is no '%' here, so an address with a zone, such as fe80::1%eth0, is refused.
bool IsIpv6Char(char c) {
  return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || (c >= '0' && c <= '9') || c == ':' || c == '.';
}

// Path characters that need no escaping in a request line; anything else is refused rather than
// guessed at.
bool IsPathChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("-._~/!$&'()*+,;=:@%").find(c) != std::string_view::npos;
}

[[noreturn]] void Fail(std::string_view url, const char* why) {
  throw std::invalid_argument("socket.io address \"" + std::string(url) + "\": " + why);
}

}  // namespace

Address Address::Parse(std::string_view url) {
  Address address;
  std::string_view rest;
  if (url.starts_with("http://")) {
    rest = url.substr(7);
  } else if (url.starts_with("ws://")) {
    rest = url.substr(5);
  } else if (url.starts_with("https://")) {
    address.secure = true;
    rest = url.substr(8);
  } else if (url.starts_with("wss://")) {
    address.secure = true;
    rest = url.substr(6);
  } else {
    Fail(url, "the scheme must be http, https, ws or wss");
  }

  const std::size_t slash = rest.find('/');
  // Without a slash the count is npos and the authority is all of rest.
  const std::string_view authority = rest.substr(0, slash);
  std::string_view portText;
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) Fail(url, "unclosed IPv6 bracket");
    address.host = std::string(authority.substr(1, close - 1));
    for (char c : address.host) {
      if (!IsIpv6Char(c)) Fail(url, "bad character in the IPv6 host");
    }
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') Fail(url, "junk after the IPv6 host");
      portText = after.substr(1);
      if (portText.empty()) Fail(url, "empty port");
    }
  } else {
    // An IPv6 host without brackets does not get through: fe80::1 splits into host "fe80" and port
    // ":1", which is no number.
    const std::size_t colon = authority.find(':');
    address.host = std::string(authority.substr(0, colon));
    // Also stops "user@host" and a query written straight after the host, as neither '@' nor '?'
    // is a host character.
    for (char c : address.host) {
      if (!IsHostChar(c)) Fail(url, "bad character in the host");
    }
    if (colon != std::string_view::npos) {
      portText = authority.substr(colon + 1);
      if (portText.empty()) Fail(url, "empty port");
    }
  }
  if (address.host.empty()) Fail(url, "no host");

  // Empty can only mean that no port was written: "host:" has been refused above.
  if (portText.empty()) {
    address.port = address.secure ? 443 : 80;
  } else {
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
    // from_chars stops at the first character that is no digit, so "80x" is caught by the ptr
    // check. value is wider than the port, so 65536 is seen here instead of being cut to 0 by the
    // cast.
    if (ec != std::errc{} || ptr != portText.data() + portText.size() || value == 0 || value > 65535) {
      Fail(url, "bad port");
    }
    address.port = static_cast<std::uint16_t>(value);
  }

  address.path = slash == std::string_view::npos ? "/socket.io/" : std::string(rest.substr(slash));
  for (char c : address.path) {
    if (!IsPathChar(c)) Fail(url, "bad character in the path (a query or fragment is not allowed)");
  }
  // Target() appends its query directly, so "/chat" has to become "/chat/" to give
  // "/chat/?EIO=4...".
  if (!address.path.ends_with('/')) address.path += '/';
  return address;
}

bool Address::IsLoopbackHost(std::string_view host) {
  // The size check keeps a lone "[" from making size() - 2 wrap around.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  if (std::ranges::equal(host, std::string_view("localhost"), {}, lower)) return true;
  boost::system::error_code ec;
  // Only parses a literal address and looks no name up: any name but localhost sets ec and counts
  // as not loopback.
  const auto ip = boost::asio::ip::make_address(std::string(host), ec);
  return !ec && ip.is_loopback();
}

std::string Address::Target() const { return path + "?EIO=4&transport=websocket"; }

std::string Address::HostHeader() const {
  // A colon in host means IPv6; the brackets keep its colons apart from the port's, as in
  // "[::1]:3000".
  std::string out = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  if (port != (secure ? 443 : 80)) out += ":" + std::to_string(port);
  return out;
}

}  // namespace sio
