/*
 * Holds the state of one area effect as plain values and passes each member's name and pointer to
 * a callable through Fields, in declaration order.
 */
#pragma once

#include "battle/simulation/Int3.h"
#include "foundation/BattleTypes.h"
#include "foundation/balance/BalanceEnums.h"
#include "platform/ecs/Entity.h"

// An area effect lying on the battlefield until its end tick.
struct AoeComponent {
  TeamType team = TeamType::Red;
  AoeType type = AoeType::None;
  ecs::Entity owner;
  int endTick = 0;
  int range = 0;  // simulation units
  float value1 = 0.0f;
  float value2 = 0.0f;
  int shoveDist = 0;
  Int3 position;
  int targetCount = 0;
  TargetingFilter targetingFilter = TargetingFilter::None;

  // A member left out of this list stays unseen by code that walks the record through Fields, so a
  // new member needs its own line here.
  template <class F>
  static constexpr void Fields(F&& field) {
    using T = AoeComponent;
    field("team", &T::team);
    field("type", &T::type);
    field("owner", &T::owner);
    field("endTick", &T::endTick);
    field("range", &T::range);
    field("value1", &T::value1);
    field("value2", &T::value2);
    field("shoveDist", &T::shoveDist);
    field("position", &T::position);
    field("targetCount", &T::targetCount);
    field("targetingFilter", &T::targetingFilter);
  }
};
