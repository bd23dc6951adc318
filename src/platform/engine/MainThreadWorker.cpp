#include "platform/engine/MainThreadWorker.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

std::mutex MainThreadWorker::_lock;
MainThreadWorker* MainThreadWorker::_live = nullptr;
eng::Handle<MainThreadWorker> MainThreadWorker::_instance;

void MainThreadWorker::Initialize() {
  if (_instance) return;
  eng::GameObject& object = eng::GameObject::Create("MainThreadWorker");
  MainThreadWorker& worker = object.AddComponent<MainThreadWorker>();
  eng::Object::DontDestroyOnLoad(object);
  worker._frameHook = eng::Engine::Instance().AddFrameHook(eng::FrameStage::MainThread, [&worker] {
    if (worker.IsActiveAndEnabled()) worker.RunPending();
  });
  _instance = &worker;
  std::lock_guard lock(_lock);
  _live = &worker;
}

MainThreadWorker* MainThreadWorker::Instance() { return _instance.Get(); }

void MainThreadWorker::RunAsync(Action action) {
  std::lock_guard lock(_lock);
  if (_live) _live->_tasks.push_back(std::move(action));
}

void MainThreadWorker::OnDestroy() {
  _frameHook.Dispose();
  std::lock_guard lock(_lock);
  if (_live == this) _live = nullptr;
}

MainThreadWorker::~MainThreadWorker() {
  // Also when the object goes without OnDestroy (it never woke): no thread may reach it after.
  std::lock_guard lock(_lock);
  if (_live == this) _live = nullptr;
}

void MainThreadWorker::RunPending() {
  _tempTasks.clear();
  {
    std::lock_guard lock(_lock);
    // Swapping keeps both lists' storage from frame to frame.
    if (!_tasks.empty()) _tempTasks.swap(_tasks);
  }
  for (Action& action : _tempTasks) {
    try {
      if (action) action();
    } catch (...) {
      // Dropped without a word: this is where a failed push or callback ends.
    }
  }
  _tempTasks.clear();
}
