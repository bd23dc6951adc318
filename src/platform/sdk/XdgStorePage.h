#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/sdk/StorePage.h"

namespace sdk {

// Opens web addresses with the desktop's opener (xdg-open), started directly with the address as
// its one argument: no shell reads it. Finished openers are reaped at the next Open and at the end.
class XdgStorePage final : public StorePage {
 public:
  // A name is looked up on PATH; a path is used as it is.
  explicit XdgStorePage(std::string opener = "xdg-open") : _opener(std::move(opener)) {}
  ~XdgStorePage() override;

  void Open(std::string_view address) override;

 private:
  void ReapFinished();

  std::string _opener;
  std::vector<pid_t> _children;
};

}  // namespace sdk
