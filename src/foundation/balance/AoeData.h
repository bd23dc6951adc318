#pragma once

#include "foundation/balance/BalanceEnums.h"
#include "foundation/balance/RecordHash.h"

// An area effect that a skill or an Aoe projectile leaves on the battlefield.
struct AoeData {
  AoeType type = AoeType::None;
  int targetCount = 0;    // most units a time bomb affects; 0 or less: all
  int range = 0;          // radius, simulation units
  float keepTime = 0.0f;  // s
  float value1 = 0.0f;    // lower end of a time bomb's damage rate
  float value2 = 0.0f;    // upper end
  int shoveDist = 0;

  bool operator==(const AoeData& o) const {
    return type == o.type && targetCount == o.targetCount && range == o.range &&
           RecordHash::SameFloat(keepTime, o.keepTime) && RecordHash::SameFloat(value1, o.value1) &&
           RecordHash::SameFloat(value2, o.value2) && shoveDist == o.shoveDist;
  }
  bool Equals(const AoeData& o) const { return *this == o; }
  int GetHashCode() const {
    return static_cast<int>(RecordHash::All(type, targetCount, range, keepTime, value1, value2, shoveDist));
  }
};
