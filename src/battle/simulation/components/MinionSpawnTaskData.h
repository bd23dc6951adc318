#pragma once

#include "foundation/balance/CoopBalanceData.h"

// One scheduled spawn of a cooperative wave, on the battle entity.
struct MinionSpawnTaskData {
  int wave = 0;  // from 1
  bool isBoss = false;
  int type = 0;  // card type of the minion
  int level = 0;
  int delay = 0;  // ticks after the wave's start
  float atkRatio = 0.0f;
  float scaleRatio = 0.0f;
  float hpRatio = 0.0f;

  // The spawner's type, level and ratios; its spawn delay and count are not kept.
  static MinionSpawnTaskData Create(int wave, int delay, bool isBoss, const CoopSpawnerData& spawner) {
    return {wave, isBoss, spawner.type, spawner.level, delay, spawner.atkRatio, spawner.scaleRatio, spawner.hpRatio};
  }

  template <class F>
  static constexpr void Fields(F&& field) {
    using T = MinionSpawnTaskData;
    field("wave", &T::wave);
    field("isBoss", &T::isBoss);
    field("type", &T::type);
    field("level", &T::level);
    field("delay", &T::delay);
    field("atkRatio", &T::atkRatio);
    field("scaleRatio", &T::scaleRatio);
    field("hpRatio", &T::hpRatio);
  }
};
