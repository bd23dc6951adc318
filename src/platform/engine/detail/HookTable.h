/*
 * Declares the per-stage lists of hooks. Hooks are shared so that a running batch keeps them
 * alive, and their removed flag is seen by the list and the batch alike.
 */
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Subscription.h"

namespace eng::detail {

class HookTable {
 public:
  Subscription Add(FrameStage stage, std::function<void()> hook, int order);
  void Run(FrameStage stage);

 private:
  struct Hook {
    std::function<void()> call;
    int order = 0;
    bool removed = false;
  };
  using List = std::vector<std::shared_ptr<Hook>>;

  // Render must stay the highest FrameStage value, or a later stage would index past _stages.
  static constexpr std::size_t kStages = static_cast<std::size_t>(FrameStage::Render) + 1;
  std::array<List, kStages> _stages;
  List _batch;
};

}  // namespace eng::detail
