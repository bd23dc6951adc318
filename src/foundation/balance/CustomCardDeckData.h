#pragma once

#include <vector>

#include "foundation/BattleTypes.h"

// A deck kept for the data editor, outside the balance document.
struct CustomCardDeckData {
  TeamType team = TeamType::Red;
  std::vector<int> cards{};
};
