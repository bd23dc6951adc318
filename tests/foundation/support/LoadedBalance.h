#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "foundation/balance/BalanceDataManager.h"
#include "platform/core/AppPaths.h"
#include "platform/core/WorkerThread.h"
#include "platform/engine/MainThreadWorker.h"
#include "platform/engine/testing/EngineHarness.h"

// A headless engine with the built-in balance document loaded, and a data folder of its own so
// no downloaded document of the machine is read.
class LoadedBalance {
 public:
  LoadedBalance()
      : _folder(std::filesystem::temp_directory_path() / ("cardlane-balance-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(_folder);
    eng::AppPaths::SetDataFolder(_folder);
    MainThreadWorker::Initialize();
    manager->Load();
    eng::WorkerThread::JoinAll();
    harness.Step();
  }
  ~LoadedBalance() {
    eng::WorkerThread::JoinAll();
    eng::AppPaths::SetDataFolder({});
    std::filesystem::remove_all(_folder);
  }
  LoadedBalance(const LoadedBalance&) = delete;
  LoadedBalance& operator=(const LoadedBalance&) = delete;

 private:
  std::filesystem::path _folder;

 public:
  eng::EngineHarness harness;
  std::unique_ptr<BalanceDataManager> manager = BalanceDataManager::FromBuiltInData();
};
