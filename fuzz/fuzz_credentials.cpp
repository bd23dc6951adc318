// The credentials the device keeps, as the next start reads them from the credential store. A
// record that reads must be stored and read back unchanged; anything else reads as nothing stored.
//
// Input: what the store holds under the credentials' key.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzInput.h"
#include "net/LocalAuthInfo.h"
#include "platform/core/MemorySecureStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::shared_ptr<eng::MemorySecureStore> store = [] {
    auto memory = std::make_shared<eng::MemorySecureStore>();
    LocalAuthInfo::SetStore(memory);
    return memory;
  }();
  FuzzInput input(data, size);
  store->Set(LocalAuthInfo::AuthInfoKey, input.Rest());
  const LocalAuthInfo info = LocalAuthInfo::Load();
  if (info == LocalAuthInfo::Null()) return 0;
  info.Save();
  if (!(LocalAuthInfo::Load() == info)) FuzzFault("stored credentials change when saved and read back");
  return 0;
}
