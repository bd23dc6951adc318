#include "foundation/Initialization.h"

#include <memory>

#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "foundation/presentation/PresentationTables.h"
#include "platform/engine/DataAssets.h"
#include "platform/engine/Engine.h"

namespace {

// Tells whether this engine has the foundations' assets already.
struct FoundationAssets {};

void RegisterAssets() {
  eng::DataAssets::Register<FoundationAssets>([] { return std::make_shared<FoundationAssets>(); });
  // The asset is the process's bus itself: it outlives every engine.
  eng::DataAssets::Register<EventBus>([] { return std::shared_ptr<EventBus>(&EventBus::Instance(), [](EventBus*) {}); });
  eng::DataAssets::Register<BalanceDataManager>(
      [] { return std::shared_ptr<BalanceDataManager>(BalanceDataManager::FromBuiltInData()); });
  PresentationTables::Register();
}

}  // namespace

void Initialization::Initialize() {
  if (eng::Engine::TryInstance() != nullptr && eng::DataAssets::Count<FoundationAssets>() == 0) RegisterAssets();
  EventBus::Instance().Initialize();
}
