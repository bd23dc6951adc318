#pragma once

#include "foundation/balance/BalanceEnums.h"
#include "foundation/balance/RecordHash.h"
#include "foundation/balance/SharedList.h"

// One row of a spell's table: its numbers at one stack, in one cooperative wave or in all (wave 0).
struct SpellStackData {
  int wave = 0;
  int stack = 0;  // from 1
  int dist = 0;
  int damage = 0;
  float value = 0.0f;
  float value2 = 0.0f;
  float value3 = 0.0f;

  static const SpellStackData Null;

  bool operator==(const SpellStackData& o) const {
    return wave == o.wave && stack == o.stack && dist == o.dist && damage == o.damage &&
           RecordHash::SameFloat(value, o.value) && RecordHash::SameFloat(value2, o.value2) &&
           RecordHash::SameFloat(value3, o.value3);
  }
  bool Equals(const SpellStackData& o) const { return *this == o; }
  int GetHashCode() const {
    return static_cast<int>(RecordHash::All(wave, stack, dist, damage, value, value2, value3));
  }
};

// What a spell card does.
struct SpellData {
  SpellAction action = SpellAction::None;
  int level = 0;
  int chance = 0;  // weight when a spell card is drawn into a hand
  SharedList<SpellStackData> stacks{};
  bool coop = false;  // offered only in cooperative battles
  int minTier = 0;    // minTier and maxTier both 0: every tier
  int maxTier = 0;

  // The highest stack a spell card reaches counts from 0 to MaxStack() - 1.
  static constexpr int MaxStack() { return 3; }

  // stack counts from 0 (as a hand keeps it), the rows from 1; wave 0 or below matches any row.
  SpellStackData GetStack(int stack, int wave) const;

  bool operator==(const SpellData&) const = default;
  int GetHashCode() const;
};
