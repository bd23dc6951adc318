#pragma once

#include <memory>
#include <stdexcept>
#include <string_view>

#include "platform/sdk/ServiceLocator.h"

namespace sdk {

// A store page that was refused or could not be opened; the message says which and why.
class StorePageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Opens the app's page in the platform's store, which on a desktop is a web page. Main thread only.
// The default instance is XdgStorePage.
class StorePage : public ServiceLocator<StorePage> {
 public:
  virtual ~StorePage() = default;

  // Opens an address for which IsWebAddress holds; throws StorePageError for any other, or when it
  // cannot be opened.
  virtual void Open(std::string_view address) = 0;

  // The app's own page: Settings::StoreUrl through Current(). Throws StorePageError when it is not
  // set or is refused.
  static void OpenAppPage();

  // http or https (either case), a host, and nothing a command line or a terminal could take for
  // something else: no spaces or control characters.
  static bool IsWebAddress(std::string_view address);
  // Throws StorePageError unless IsWebAddress holds.
  static void CheckWebAddress(std::string_view address);

  static std::shared_ptr<StorePage> MakeDefault();
};

}  // namespace sdk
