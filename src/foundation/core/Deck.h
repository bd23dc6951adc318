#pragma once

#include <string>

#include "foundation/balance/SharedList.h"
#include "foundation/core/HashCode.h"
#include "foundation/core/Schema.h"

namespace Core {

// One deck slot: the identifiers of its card records, in deck order.
struct Deck {
  std::string userId;
  int slot = 0;
  SharedList<std::string> cards;

  static const Deck Null;
  static constexpr FieldSchema SchemaFields[] = {{"userId", Mark::Id}, {"cards", Mark::Id}};

  bool operator==(const Deck&) const = default;
  int GetHashCode() const { return HashCode::Combine(userId, slot, cards); }
};

inline const Deck Deck::Null{};

}  // namespace Core
