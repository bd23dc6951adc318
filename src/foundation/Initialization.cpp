#include "foundation/Initialization.h"

#include <memory>

#include "foundation/events/EventBus.h"
#include "platform/engine/DataAssets.h"
#include "platform/engine/Engine.h"

void Initialization::Initialize() {
  if (eng::Engine::TryInstance() != nullptr && eng::DataAssets::Count<EventBus>() == 0) {
    // The asset is the process's bus itself: it outlives every engine.
    eng::DataAssets::Register<EventBus>([] { return std::shared_ptr<EventBus>(&EventBus::Instance(), [](EventBus*) {}); });
  }
  EventBus::Instance().Initialize();
}
