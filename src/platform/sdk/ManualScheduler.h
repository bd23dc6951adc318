#pragma once

#include <cstddef>
#include <vector>

#include "platform/sdk/Scheduler.h"

namespace sdk {

// A scheduler that runs nothing until told to: tests decide when continuations arrive.
class ManualScheduler final : public Scheduler {
 public:
  void Post(Action action) override { _pending.push_back(std::move(action)); }

  // Runs what was posted before the call, in order; what those post waits for the next call.
  // Returns how many ran.
  std::size_t RunPending();
  // Runs until nothing is left.
  std::size_t RunUntilIdle();
  std::size_t PendingCount() const { return _pending.size(); }

 private:
  std::vector<Action> _pending;
};

}  // namespace sdk
