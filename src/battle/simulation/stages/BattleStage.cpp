/*
 * Looks everything up through the owning system at the moment of the call, so a stage stores just
 * that one reference. The bodies stand here because the header only forward-declares the system
 * and context classes.
 */
#include "battle/simulation/stages/BattleStage.h"

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleSystem.h"

BattleContext& BattleStage::Context() const { return _system.Context(); }

Battle& BattleStage::GetBattle() const { return _system.Context().GetBattle(); }

ecs::World& BattleStage::World() const { return _system.Context().EntityWorld(); }

ecs::CommandBuffer& BattleStage::Commands() const { return _system.DeferredCommands(); }

const BattleBalance& BattleStage::Balance() const { return _system.Context().Balance(); }

EventBus& BattleStage::Events() const { return _system.Context().Events(); }

BattleWorld& BattleStage::CurrentWorld() const { return _system.CurrentWorld(); }
