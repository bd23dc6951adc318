#pragma once

#include <string>
#include <vector>

#include "platform/sdk/StorePage.h"

namespace sdk {

// Records the addresses it is asked to open, for tests; refuses what every store page refuses.
class RecordingStorePage final : public StorePage {
 public:
  void Open(std::string_view address) override {
    CheckWebAddress(address);
    _opened.emplace_back(address);
  }
  const std::vector<std::string>& Opened() const { return _opened; }

 private:
  std::vector<std::string> _opened;
};

}  // namespace sdk
