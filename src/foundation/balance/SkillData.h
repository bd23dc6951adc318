#pragma once

#include "foundation/balance/AoeData.h"
#include "foundation/balance/BalanceEnums.h"
#include "foundation/balance/ProjectileData.h"
#include "foundation/balance/SharedList.h"
#include "foundation/balance/SkillActionData.h"

// One skill of a hero.
struct SkillData {
  int id = 0;  // unique within the hero
  int animation = 0;
  SkillUsage usage = SkillUsage::Active;
  TargetType target = TargetType::Self;
  TargetSort targetSort = TargetSort::Default;
  TargetingFilter targetingFilter = TargetingFilter::None;  // None: the unit's own filter
  int targetCount = 0;                                      // per hit; 0 or less: no limit
  SkillCondition condition = SkillCondition::None;
  float conditionValue = 0.0f;
  SharedList<ProjectileData> projectiles{};
  SharedList<SkillActionData> actions{};
  SharedList<AoeData> aoes{};
  float cooldown = 0.0f;  // s
  int dist = 0;
  bool asRange = false;     // the target query leaves out the forward check
  float startDelay = 0.0f;  // s after spawning before the first use
  int maxSummonCount = 0;   // above 0: passed over while that many summons live

  static const SkillData Null;

  bool operator==(const SkillData&) const = default;
};
