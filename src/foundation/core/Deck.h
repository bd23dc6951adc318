#pragma once

#include <string>

#include "foundation/core/List.h"
#include "foundation/core/RecordHash.h"
#include "foundation/core/Schema.h"

namespace Core {

// One deck slot: the identifiers of its card records, in deck order.
struct Deck {
  std::string userId;
  int slot = 0;
  List<std::string> cards;

  static const Deck Null;
  static constexpr FieldSchema SchemaFields[] = {{"userId", Mark::Id}, {"cards", Mark::Id}};

  bool operator==(const Deck&) const = default;
  int GetHashCode() const { return RecordHash::Combine(userId, slot, cards); }
};

inline const Deck Deck::Null{};

}  // namespace Core
