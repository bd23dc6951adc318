/*
 * Runs posted actions in batches, each swapped out of the queue first so that actions may post
 * more meanwhile.
 */
#include "platform/sdk/ManualScheduler.h"

namespace sdk {

std::size_t ManualScheduler::RunPending() {
  std::vector<Action> batch;
  batch.swap(_pending);
  for (Action& action : batch) {
    if (action) action();
  }
  return batch.size();
}

std::size_t ManualScheduler::RunUntilIdle() {
  std::size_t ran = 0;
  while (!_pending.empty()) ran += RunPending();
  return ran;
}

}  // namespace sdk
