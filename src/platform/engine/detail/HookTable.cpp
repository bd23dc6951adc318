/*
 * Keeps each frame stage's hooks sorted by order and calls them when that stage runs. Ending a
 * subscription only marks its hook, which is skipped from then on and erased at the start of the
 * stage's next Run.
 */
#include "platform/engine/detail/HookTable.h"

#include <algorithm>
#include <string>

#include "platform/engine/detail/Report.h"

namespace eng::detail {
namespace {

const char* StageName(FrameStage stage) {
  switch (stage) {
    case FrameStage::Input: return "Input";
    case FrameStage::MainThread: return "MainThread";
    case FrameStage::Requests: return "Requests";
    case FrameStage::Tweens: return "Tweens";
    case FrameStage::Systems: return "Systems";
    case FrameStage::BattleTick: return "BattleTick";
    case FrameStage::Layout: return "Layout";
    case FrameStage::Render: return "Render";
  }
  return "?";
}

}  // namespace

Subscription HookTable::Add(FrameStage stage, std::function<void()> hook, int order) {
  auto entry = std::make_shared<Hook>(Hook{std::move(hook), order, false});
  List& list = _stages[static_cast<std::size_t>(stage)];
  // upper_bound puts a hook behind those of equal order, so ties run in the order they were added:
  // a new 0 among 0, 0, 5 lands at index 2.
  const auto at = std::upper_bound(list.begin(), list.end(), order,
                                   [](int value, const std::shared_ptr<Hook>& each) { return value < each->order; });
  list.insert(at, entry);
  // The weak pointer lets a subscription outlive the table without keeping the hook alive.
  return Subscription([weak = std::weak_ptr<Hook>(entry)] {
    if (auto entry = weak.lock()) entry->removed = true;
  });
}

void HookTable::Run(FrameStage stage) {
  List& list = _stages[static_cast<std::size_t>(stage)];
  std::erase_if(list, [](const auto& hook) { return hook->removed; });
  if (list.empty()) return;
  // A hook may add or remove hooks: run over a copy, skipping the removed.
  _batch.assign(list.begin(), list.end());
  // A hook added during this loop is not in the batch and first runs at the stage's next Run.
  for (const auto& hook : _batch) {
    if (hook->removed) continue;
    Guarded([stage] { return std::string("frame hook of stage ") + StageName(stage); }, hook->call);
  }
  _batch.clear();
}

}  // namespace eng::detail
