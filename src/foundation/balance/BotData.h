#pragma once

#include "foundation/balance/SharedList.h"
#include "foundation/balance/Tuple.h"

struct BotCardDeckData {
  SharedList<Tuple> cards{};  // (card type, level)
};

// A bot opponent; bots are listed by tier.
struct BotData {
  float thinkDelay = 0.0f;  // s between decisions
  SharedList<BotCardDeckData> decks{};
};
