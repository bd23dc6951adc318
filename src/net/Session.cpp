#include "net/Session.h"

#include "platform/engine/DataAssets.h"

namespace {

std::shared_ptr<Session::CredentialStore>& CredentialStoreSlot() {
  static std::shared_ptr<Session::CredentialStore> store;
  return store;
}

}  // namespace

Session::Session() = default;

void Session::RegisterDataAsset() {
  eng::DataAssets::Register<Session>([] { return std::make_shared<Session>(); });
}

void Session::SetCredentialStore(std::shared_ptr<CredentialStore> store) { CredentialStoreSlot() = std::move(store); }

const std::shared_ptr<Session::CredentialStore>& Session::GetCredentialStore() { return CredentialStoreSlot(); }

void Session::Reset() { _context = Context{}; }
