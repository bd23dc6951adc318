#pragma once

#include <memory>

namespace eng {
class RigLibrary;
}  // namespace eng

struct BalanceData;
struct BattleData;

// Tells the rig library what every card's art is (its role's figure, wings for flyers, the tower
// for "Nexus") and lays the strike poses on the times of the battle's timing table, so that a
// character is seen to hit on the tick the rules hit. Then serves the rigs, and the characters'
// shadow, as resources.
class CharacterRigs {
 public:
  // The library must outlive the running engine; the documents are kept by the library's sources.
  static void Install(eng::RigLibrary& library, std::shared_ptr<const BalanceData> balance,
                      std::shared_ptr<const BattleData> battle);
};
