#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "battle/presentation/BattleScenePools.h"
#include "battle/presentation/BattleScreen.h"
#include "battle/presentation/Character.h"
#include "battle/presentation/CharacterPool.h"
#include "battle/presentation/CharacterRigs.h"
#include "battle/presentation/PresentationSettings.h"
#include "battle/presentation/TemplatePool.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleData.h"
#include "battle/simulation/ManualSessionInfo.h"
#include "battle/simulation/harness/BattleHarness.h"
#include "foundation/balance/BalanceData.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "foundation/presentation/PresentationTables.h"
#include "platform/anim/RigLibrary.h"
#include "platform/anim/UIParticleEffect.h"
#include "platform/core/AppPaths.h"
#include "platform/core/WorkerThread.h"
#include "platform/ecs/World.h"
#include "platform/engine/DataAssets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadWorker.h"
#include "platform/engine/testing/EngineHarness.h"

namespace presentation_test {

using battle_harness::BuiltInBalance;
using battle_harness::BuiltInBattleData;
using battle_harness::MakeBattleInfo;

// A headless engine on a manual clock with the placeholder rigs and effects, the built-in tables,
// the product's pools and ground, and a battle context whose scene is the pools; nothing of it is global beyond the
// engine's own run.
class PresentationTest : public ::testing::Test {
 protected:
  void SetUp() override { StartEngine(BuiltInBalance()); }

  void StartEngine(std::shared_ptr<const BalanceData> balanceData) {
    balance = std::move(balanceData);
    _folder = std::filesystem::temp_directory_path() / ("cardlane-presentation-" + std::to_string(::getpid()));
    std::filesystem::create_directories(_folder);
    eng::AppPaths::SetDataFolder(_folder);
    harness = std::make_unique<eng::EngineHarness>();
    EventBus::Instance().Initialize();
    MainThreadWorker::Initialize();
    eng::DataAssets::Register<BalanceDataManager>([b = balance] { return std::make_shared<BalanceDataManager>(b); });
    PresentationTables::Register();
    BalanceDataManager::Require().Load();
    eng::WorkerThread::JoinAll();
    harness->Step();

    eng::EffectTemplates::Register();
    rigs.LoadRecipes((eng::AppPaths::BuiltInDataRoot() / "rigs" / "rigs.json").string());
    CharacterRigs::Install(rigs, balance, BuiltInBattleData());

    // The product's own pools and ground, as the main scene has them (a test of the whole battle
    // part lets the part build them).
    if (withScenery) {
      const BattleScreen::Scenery scenery =
          BattleScreen::BuildScenery(BuiltInBattleData()->layout, balance->common.laneOffset, nullptr);
      templatePool = &scenery.templates;
      characterPool = &scenery.characters;
    }

    session = std::make_shared<ManualSessionInfo>("red", 1'000'000);
    context = std::make_unique<BattleContext>(
        BattleContext::Setup{balance, session, nullptr, std::make_shared<BattleScenePools>(), &EventBus::Instance()});
  }

  void TearDown() override {
    context.reset();
    harness.reset();
    eng::WorkerThread::JoinAll();
    eng::AppPaths::SetDataFolder({});
    std::filesystem::remove_all(_folder);
  }

  ecs::World& World() { return context->EntityWorld(); }
  Battle& GetBattle() { return context->GetBattle(); }
  EventBus& Events() { return EventBus::Instance(); }

  // The battle world updates in the engine's systems stage of every frame, as on the battle screen.
  void UpdateWorldEachFrame() {
    _worldHook = harness->GetEngine().AddFrameHook(eng::FrameStage::Systems, [this] { World().Update(); });
  }

  bool withScenery = true;
  // rigs outlives the engine that serves its templates.
  eng::RigLibrary rigs;
  std::shared_ptr<const BalanceData> balance;
  std::unique_ptr<eng::EngineHarness> harness;
  std::shared_ptr<ManualSessionInfo> session;
  std::unique_ptr<BattleContext> context;
  TemplatePool* templatePool = nullptr;
  CharacterPool* characterPool = nullptr;

 private:
  std::filesystem::path _folder;
  eng::Subscription _worldHook;
};

}  // namespace presentation_test
