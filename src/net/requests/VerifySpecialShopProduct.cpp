#include "net/requests/VerifySpecialShopProduct.h"

namespace GameRequest {

// The code alone answers; the caller buys from its success callback.
bool VerifySpecialShopProduct::HandleSuccess(const Protocol::VerifySpecialShopProductRes&) { return true; }

}  // namespace GameRequest
