#pragma once

#include "foundation/balance/SharedList.h"

// Rules of every battle, and account limits.
struct CommonBalanceData {
  int initialGold = 0;
  int initialCrystal = 0;
  int initialCoin = 0;
  int maxCoinCharge = 0;
  int coinChargePerHour = 0;
  int maxDeck = 0;
  int deckSize = 0;
  SharedList<int> startingCards{};
  float laneOffset = 0.0f;        // world units
  float frontSpawnOffset = 0.0f;  // from the own nexus, world units
  float backSpawnOffset = 0.0f;   // from the enemy nexus, world units
  int matchingMinWaitingTime = 0;
  int tokenValidTime = 0;  // ms a lockstep battle waits for the peer's step data
  int tickPerSecond = 0;
  int syncIntervalTick = 0;
  float moveDelay = 0.0f;  // s
  float skillDelay = 0.0f;
  int maxReplaceCard = 0;
  float cardReplaceAvailableTime = 0.0f;
  float cardReplaceDelay = 0.0f;
  int duplicateCardsAllowedCount = 0;
  SharedList<int> nexusHp{};  // by tier, outside cooperative battles
  float nexusAttackSpeed = 0.0f;
  int nexusAttack = 0;
  int nexusAttackDist = 0;
  int maxSpawnableHero = 0;
  int maxCard = 0;
  int maxEnergy = 0;
  int spellCardCreateChance = 0;
  float maxDecAttackSpd = 0.0f;  // bounds of the summed modifiers
  float maxIncAttackSpd = 0.0f;
  float maxDecAttack = 0.0f;
  float maxIncAttack = 0.0f;
  float maxDecDefense = 0.0f;
  float maxIncDefense = 0.0f;
  int maxFriendCount = 0;
  int maxNameLength = 0;
  int minNameLength = 0;
  int maxSelfIntroductionLength = 0;
  int maxChatLength = 0;
  float disconnectGraceTime = 0.0f;
  int maxPreferredCards = 0;
  float preferredCardIncChance = 0.0f;
  int cardToGoldExchangeRate = 0;
  int nameChangeCost = 0;
  int nameChangeBlockDays = 0;
};
