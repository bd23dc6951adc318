/*
 * Opens the app's configured store page through the current service, and holds the address check
 * that implementations can share. The check looks only at the form of the address and contacts
 * nothing.
 */
#include "platform/sdk/StorePage.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/sdk/Settings.h"
#include "platform/sdk/XdgStorePage.h"

namespace sdk {
namespace {

// The prefix must be given in lower case, as only the text is folded. The size test comes first
// because std::equal reads as many characters of the text as the prefix has.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
           return std::tolower(static_cast<unsigned char>(t)) == p;
         });
}

}  // namespace

void StorePage::OpenAppPage() {
  const std::string address = Settings::StoreUrl();
  if (address.empty()) {
    throw StorePageError(std::string("the store page's address is not set: put it in ") + Settings::StoreUrlVariable);
  }
  Current().Open(address);
}

bool StorePage::IsWebAddress(std::string_view address) {
  if (address.size() > 2048) return false;
  if (std::any_of(address.begin(), address.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; })) return false;
  std::string_view rest;
  if (StartsWithNoCase(address, "https://")) {
    rest = address.substr(8);
  } else if (StartsWithNoCase(address, "http://")) {
    rest = address.substr(7);
  } else {
    return false;
  }
  // The host ends at the first "/", "?" or "#", or at the end if there is none: "a.b/c?d" gives
  // "a.b", and "/c" gives an empty host, which is refused.
  const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  return !host.empty() && host.front() != '@' && host.front() != ':';
}

void StorePage::CheckWebAddress(std::string_view address) {
  if (!IsWebAddress(address)) {
    throw StorePageError("refused to open \"" + std::string(address.substr(0, 200)) + "\": it is not a web address");
  }
}

std::shared_ptr<StorePage> StorePage::MakeDefault() { return std::make_shared<XdgStorePage>(); }

}  // namespace sdk
