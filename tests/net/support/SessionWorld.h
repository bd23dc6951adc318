#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/balance/BalanceData.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "net/Session.h"
#include "platform/core/AppPaths.h"
#include "platform/core/WorkerThread.h"
#include "platform/engine/DataAssets.h"
#include "platform/engine/MainThreadWorker.h"
#include "platform/engine/testing/EngineHarness.h"

// A headless engine whose data assets are one Session and a BalanceDataManager over `balance`, a
// small document the test fills in before calling LoadBalance. A data folder of its own keeps any
// downloaded document of the machine out.
class SessionWorld {
 public:
  SessionWorld()
      : _folder(std::filesystem::temp_directory_path() / ("cardlane-session-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(_folder);
    eng::AppPaths::SetDataFolder(_folder);
    EventBus::Instance().Initialize();
    MainThreadWorker::Initialize();
    eng::DataAssets::Register<BalanceDataManager>([this] { return std::make_shared<BalanceDataManager>(balance); });
    Session::RegisterDataAsset();
  }
  ~SessionWorld() {
    eng::WorkerThread::JoinAll();
    eng::AppPaths::SetDataFolder({});
    std::filesystem::remove_all(_folder);
  }
  SessionWorld(const SessionWorld&) = delete;
  SessionWorld& operator=(const SessionWorld&) = delete;

  // Puts `balance` in use.
  void LoadBalance() {
    BalanceDataManager::Require().Load();
    eng::WorkerThread::JoinAll();
    harness.Step();
  }

  Session& session() { return Session::Require(); }

 private:
  std::filesystem::path _folder;

 public:
  eng::EngineHarness harness;
  std::shared_ptr<BalanceData> balance = std::make_shared<BalanceData>();
};
