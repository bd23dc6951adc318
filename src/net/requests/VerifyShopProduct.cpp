#include "net/requests/VerifyShopProduct.h"

namespace GameRequest {

// The code alone answers; the caller buys from its success callback.
bool VerifyShopProduct::HandleSuccess(const Protocol::VerifyShopProductRes&) { return true; }

}  // namespace GameRequest
