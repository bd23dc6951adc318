#pragma once

#include "foundation/balance/SharedList.h"

// A minion of a cooperative wave.
struct CoopSpawnerData {
  int type = 0;  // card type
  int level = 0;
  float hpRatio = 0.0f;  // 0 leaves the value unchanged
  float atkRatio = 0.0f;
  float scaleRatio = 0.0f;
  float spawnDelay = 0.0f;  // s after the previous spawn
  int maxSpawnCount = 0;    // how often the spawner may be picked
};

struct CoopBossSpawnerData {
  SharedList<CoopSpawnerData> midBossSpawners{};
  CoopSpawnerData bossSpawner{};
};

struct CoopWaveData {
  int redNexusHp = 0;
  int blueNexusHp = 0;
  int redNexusAttack = 0;
  int blueNexusAttack = 0;
  int normalSpawnCount = 0;
  int midBossSpawnCount = 0;
  SharedList<CoopSpawnerData> normalSpawners{};
  SharedList<CoopBossSpawnerData> bossSpawners{};  // the wave uses one of them
};

// Rules of cooperative battles.
struct CoopBalanceData {
  int energyChargeTime = 0;
  int energyChargeAmount = 0;
  int startEnergy = 0;
  int dailyPlayCount = 0;
  int basicRewardCoin = 0;
  int basicRewardTrophy = 0;
  int waveClearScore = 0;
  int waveClearTimeBonusScore = 0;
  SharedList<int> waveClearCoinRewards{};
  SharedList<int> waveClearTrophyRewards{};
  SharedList<CoopWaveData> waves{};  // wave w (from 1) is entry w - 1
};
