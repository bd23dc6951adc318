#pragma once

#include <string>

#include "foundation/core/HashCode.h"
#include "foundation/core/Schema.h"

namespace Core {

// How often the player bought one shop product.
struct ShopProduct {
  std::string userId;
  std::string productId;
  int purchaseCount = 0;

  static constexpr FieldSchema SchemaFields[] = {{"userId", Mark::Id}};

  bool operator==(const ShopProduct&) const = default;
  int GetHashCode() const { return HashCode::Combine(userId, productId, purchaseCount); }
};

}  // namespace Core
