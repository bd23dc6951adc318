#pragma once

#include "battle/simulation/Int3.h"
#include "foundation/core/BattleCommand.h"
#include "platform/ecs/Entity.h"

class Battle;

// A task entity that creates units at its tick.
struct SpawnerComponent {
  ecs::Entity master;  // the summoning unit; null for card and wave spawners
  int tick = 0;
  int playerNo = 0;
  int id = 0;
  int cardType = 0;
  int level = 0;
  int count = 0;  // units to spawn
  int number = 0;
  bool summoned = false;
  float atkRatio = 0.0f;  // 0 or below: unchanged
  float hpRatio = 0.0f;
  float scaleRatio = 0.0f;
  bool useSkill = false;  // give the unit its skills
  bool useCustomPos = false;
  Int3 customPos;
  int fixedHp = 0;  // 1 or more caps the hit points
  bool isBoss = false;
  bool isMinion = false;

  // The spawner of unit `number` of a hero card command, due `delay` ticks after the command.
  static SpawnerComponent Create(const Core::BattleCommand& command, int number, int delay);
  // A wave minion of player number 2; takes the next id of battle.IdSeed.
  static SpawnerComponent CreateMinion(Battle& battle, int tick, int type, int level, float atkRatio,
                                       float hpRatio, float scaleRatio, bool isBoss);

  template <class F>
  static constexpr void Fields(F&& field) {
    using T = SpawnerComponent;
    field("master", &T::master);
    field("tick", &T::tick);
    field("playerNo", &T::playerNo);
    field("id", &T::id);
    field("cardType", &T::cardType);
    field("level", &T::level);
    field("count", &T::count);
    field("number", &T::number);
    field("summoned", &T::summoned);
    field("atkRatio", &T::atkRatio);
    field("hpRatio", &T::hpRatio);
    field("scaleRatio", &T::scaleRatio);
    field("useSkill", &T::useSkill);
    field("useCustomPos", &T::useCustomPos);
    field("customPos", &T::customPos);
    field("fixedHp", &T::fixedHp);
    field("isBoss", &T::isBoss);
    field("isMinion", &T::isMinion);
  }
};
