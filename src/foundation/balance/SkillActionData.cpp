/*
 * Draws a summon type by weight: with weights 30 and 70, rand 30 takes the first and 31 the
 * second.
 */
#include "foundation/balance/SkillActionData.h"

int SkillActionData::SummonData::GetType(int rand) const {
  int sum = 0;
  for (const Tuple& choice : types) {
    sum += choice.y;
    if (rand <= sum) return choice.x;
  }
  return 0;
}
