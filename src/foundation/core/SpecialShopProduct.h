/*
 * Describes one shop offer for one user as a plain value, compared and hashed over all its fields.
 */
#pragma once

#include <string>

#include "foundation/core/HashCode.h"
#include "foundation/core/Schema.h"

namespace Core {

// One offer of the refreshing special shop.
struct SpecialShopProduct {
  std::string _id;
  std::string userId;
  int type = 0;
  int amount = 0;
  int cost = 0;
  int stock = 0;

  // Equal to any default-built offer, since equality compares values and not addresses.
  static const SpecialShopProduct Null;
  static constexpr FieldSchema SchemaFields[] = {{"_id", Mark::Id | Mark::Opt}, {"userId", Mark::Id}};

  bool operator==(const SpecialShopProduct&) const = default;
  int GetHashCode() const { return HashCode::Combine(_id, userId, type, amount, cost, stock); }
};

inline const SpecialShopProduct SpecialShopProduct::Null{};

}  // namespace Core
