/*
 * Builds spawner records for hero card commands and for wave minions. Both ask for one unit with
 * its skills and leave what they do not set at its default, so a card spawner keeps ratios of 0.
 */
#include "battle/simulation/components/SpawnerComponent.h"

#include "battle/simulation/Battle.h"
#include "battle/simulation/rules/RuleMath.h"

SpawnerComponent SpawnerComponent::Create(const Core::BattleCommand& command, int number, int delay) {
  SpawnerComponent spawner;
  // A command of tick 100 with a delay of 5 is due at tick 105.
  spawner.tick = rule_math::Add(command.tick, delay);
  spawner.playerNo = command.playerNo;
  spawner.id = command.id;
  spawner.cardType = command.type;
  spawner.level = command.level;
  spawner.count = 1;
  spawner.number = number;
  spawner.useSkill = true;
  return spawner;
}

SpawnerComponent SpawnerComponent::CreateMinion(Battle& battle, int tick, int type, int level, float atkRatio,
                                                float hpRatio, float scaleRatio, bool isBoss) {
  SpawnerComponent spawner;
  spawner.tick = tick;
  spawner.playerNo = 2;
  // Advanced before it is read: a seed of 7 gives id 8 and stays at 8, so the order of calls
  // decides the ids.
  battle.SetIdSeed(battle.IdSeed() + 1);
  spawner.id = battle.IdSeed();
  spawner.cardType = type;
  spawner.level = level;
  spawner.count = 1;
  spawner.atkRatio = atkRatio;
  spawner.hpRatio = hpRatio;
  spawner.scaleRatio = scaleRatio;
  spawner.useSkill = true;
  spawner.isBoss = isBoss;
  spawner.isMinion = true;
  return spawner;
}
