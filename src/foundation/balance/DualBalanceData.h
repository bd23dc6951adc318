#pragma once

#include "foundation/balance/SharedList.h"

// A timed shove of both nexus towards the middle.
struct NexusActionData {
  float time = 0.0f;  // s
  int shoveDist = 0;
};

// Rules of every battle type but Coop.
struct DualBalanceData {
  int winRewardCoin = 0;
  int defeatRewardCoin = 0;
  int battleTime = 0;  // s; below 1: no time limit
  int feverTime = 0;   // s before the end
  int energyChargeTime = 0;  // s between charges
  int energyChargeAmount = 0;
  int energyChargeFeverTime = 0;
  int energyChargeFeverAmount = 0;
  int startEnergy = 0;
  SharedList<NexusActionData> nexusActions{};
};
