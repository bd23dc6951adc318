#include "platform/sdk/Scheduler.h"

#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadWorker.h"

namespace sdk {
namespace {

class MainThreadScheduler final : public Scheduler {
 public:
  void Post(Action action) override {
    // The worker dies with its engine; a later engine (a new test harness) needs a new one, or the
    // continuation would be dropped and its job would never report.
    if (MainThreadWorker::Instance() == nullptr) {
      if (eng::Engine::TryInstance() == nullptr) {
        throw std::logic_error("no engine runs: a continuation cannot reach the main thread");
      }
      MainThreadWorker::Initialize();
    }
    MainThreadWorker::RunAsync(std::move(action));
  }
};

}  // namespace

std::shared_ptr<Scheduler> Scheduler::MainThread() {
  static const std::shared_ptr<Scheduler> scheduler = std::make_shared<MainThreadScheduler>();
  return scheduler;
}

}  // namespace sdk
