#pragma once

#include <string>

#include "foundation/balance/BalanceEnums.h"
#include "foundation/balance/HeroData.h"
#include "foundation/balance/SpellData.h"

// One card of the document; type is unique and 0 means no card.
struct CardData {
  std::string key{};  // forms the card's text keys and the character model's name
  int type = 0;
  CardCategory category = CardCategory::None;
  int cost = 0;  // energy
  int tier = 0;  // 1 to 4: selects the level-up table
  bool hidden = false;
  int initLevel = 0;
  int unlockTier = 0;
  TargetingFilter targetingFilter = TargetingFilter::None;
  HeroData hero{};    // read for hero cards
  SpellData spell{};  // read for spell cards

  static const CardData Null;

  bool operator==(const CardData&) const = default;
  bool Equals(const CardData& other) const { return *this == other; }
  int GetHashCode() const;
};
