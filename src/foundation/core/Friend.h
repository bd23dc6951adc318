/*
 * Plain value records that link two users by identifier, with equality and hash taken over all
 * their fields.
 */
#pragma once

#include <cstdint>
#include <string>

#include "foundation/core/HashCode.h"
#include "foundation/core/Schema.h"

namespace Core {

// Stored documents of the friend lists; the client works with the wire records instead.
struct Friend {
  std::string userId;
  std::string friendId;

  static constexpr FieldSchema SchemaFields[] = {{"userId", Mark::Id}, {"friendId", Mark::Id}};

  // The pair is ordered: a record with userId A and friendId B is not equal to the one with B and
  // A.
  bool operator==(const Friend&) const = default;
  int GetHashCode() const { return HashCode::Combine(userId, friendId); }
};

struct FriendInvitation {
  std::string userId;
  std::string senderId;
  std::int64_t created = 0;

  static constexpr FieldSchema SchemaFields[] = {
      {"userId", Mark::Id}, {"senderId", Mark::Id}, {"created", Mark::Date}};

  bool operator==(const FriendInvitation&) const = default;
  // Includes created, so two invitations between the same users at different times are different
  // values.
  int GetHashCode() const { return HashCode::Combine(userId, senderId, created); }
};

}  // namespace Core
