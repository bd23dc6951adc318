// The remote configuration's text: keys and values, a value that is no text kept as its JSON.
//
// Input: the text.

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "FuzzInput.h"
#include "app/startup/RemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  try {
    (void)LocalRemoteConfig::Parse(input.Rest(), "remote_config.json");
  } catch (const std::runtime_error&) {
  }
  return 0;
}
