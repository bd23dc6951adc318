/*
 * Holds a sign-in identity as a plain value whose equality and hash cover the same four fields,
 * with userId marked as the id in its schema.
 */
#pragma once

#include <string>

#include "foundation/core/HashCode.h"
#include "foundation/core/Schema.h"

namespace Core {

// One sign-in identity linked to the account.
struct AccountBind {
  std::string userId;
  int authType = 0;
  std::string authId;
  std::string authToken;

  static constexpr FieldSchema SchemaFields[] = {{"userId", Mark::Id}};

  bool operator==(const AccountBind&) const = default;
  int GetHashCode() const { return HashCode::Combine(userId, authType, authId, authToken); }
};

}  // namespace Core
