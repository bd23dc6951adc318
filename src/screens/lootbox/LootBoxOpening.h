#pragma once

#include "foundation/balance/BalanceEnums.h"
#include "protocol.pb.h"

// The ways the loot-box screens open a box. The server draws the contents and decides whether the
// player can pay; its answer opens the reveal popup.
class LootBoxOpening {
 public:
  static void Send(Protocol::LootBox kind);
  // A rewarded advertisement, then one box of the category. False, with a toast, when the
  // player has no advertisement views left today; true once the advertisement was asked for.
  static bool WithAd(LootBoxCategory category);
  static Protocol::LootBox AdKind(LootBoxCategory category);
  static int RemainedAdViewCount(LootBoxCategory category);
};
