#pragma once

#include "battle/presentation/BattleFxSystem.h"

class BattleContext;
class BattleSystem;

// Puts the characters' and effects' systems into a battle world made by BattleSystem::Install: they
// run every frame after card use and destruction and before the tick, and the rules' areas show
// the art of their owner's character.
class PresentationSystems {
 public:
  static void Install(BattleContext& context, BattleSystem& battleSystem, BattleFxSystem::ViewSource currentView);
};
