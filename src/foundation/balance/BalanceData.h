#pragma once

#include "foundation/balance/AdBalanceData.h"
#include "foundation/balance/BotData.h"
#include "foundation/balance/CardData.h"
#include "foundation/balance/CardLevelUpData.h"
#include "foundation/balance/CommonBalanceData.h"
#include "foundation/balance/CoopBalanceData.h"
#include "foundation/balance/DualBalanceData.h"
#include "foundation/balance/EmoteData.h"
#include "foundation/balance/LeagueTierData.h"
#include "foundation/balance/LootBoxData.h"
#include "foundation/balance/MissionBalanceData.h"
#include "foundation/balance/SeasonBalanceData.h"
#include "foundation/balance/SharedList.h"
#include "foundation/balance/ShopBalanceData.h"

// The balance document: every rule number of the game.
struct BalanceData {
  int version = 0;
  CommonBalanceData common{};
  DualBalanceData dual{};  // every battle type but Coop
  CoopBalanceData coop{};
  ShopBalanceData shop{};
  MissionBalanceData mission{};
  SeasonBalanceData season{};
  AdBalanceData ad{};
  SharedList<BotData> bots{};  // index = tier
  SharedList<CardData> cards{};
  SharedList<LootBoxData> lootBoxes{};
  SharedList<CardLevelUpData> t1CardLevels{};  // entry n - 1: the step from level n to n + 1
  SharedList<CardLevelUpData> t2CardLevels{};
  SharedList<CardLevelUpData> t3CardLevels{};
  SharedList<CardLevelUpData> t4CardLevels{};
  SharedList<LeagueTierData> leagueTiers{};
  SharedList<EmoteData> emotes{};
};
