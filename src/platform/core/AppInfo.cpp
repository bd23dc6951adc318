/*
 * Holds the process-wide development flag, whose default follows NDEBUG; relaxed atomics suffice
 * because no other data is published through it.
 */
#include "platform/core/AppInfo.h"

#include <atomic>

namespace eng {
namespace {

#ifdef NDEBUG
std::atomic<bool> developmentBuild{false};
#else
std::atomic<bool> developmentBuild{true};
#endif

}  // namespace

bool IsDevelopmentBuild() { return developmentBuild.load(std::memory_order_relaxed); }

void SetDevelopmentBuild(bool on) { developmentBuild.store(on, std::memory_order_relaxed); }

}  // namespace eng
