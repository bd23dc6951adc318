#pragma once

#include <functional>
#include <vector>

namespace eng {

namespace detail {
class World;
class AssetStore;
}  // namespace detail

// Work that completes at the end of a later frame: a scene load or a resource load. Poll it from
// a routine (WaitUntil) or hang a callback on it. Main thread only.
class AsyncOperation {
 public:
  AsyncOperation() = default;
  AsyncOperation(const AsyncOperation&) = delete;
  AsyncOperation& operator=(const AsyncOperation&) = delete;
  virtual ~AsyncOperation() = default;

  // 0 to 1. A scene load holds at 0.9 while its activation is held back.
  float Progress() const { return _progress; }
  bool IsDone() const { return _done; }

  // Scene loads only: false holds the switch to the new scene until set true again.
  bool AllowSceneActivation() const { return _allowActivation; }
  void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }

  // Runs callback when the operation completes, or at once when it has.
  void OnCompleted(std::function<void()> callback);

 protected:
  void SetProgress(float progress) { _progress = progress; }
  void Complete();

 private:
  friend class detail::World;
  friend class detail::AssetStore;

  std::vector<std::function<void()>> _completed;
  float _progress = 0.0f;
  bool _done = false;
  bool _allowActivation = true;
};

}  // namespace eng
