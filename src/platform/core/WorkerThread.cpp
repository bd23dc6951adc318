#include "platform/core/WorkerThread.h"

#include <pthread.h>

#include <atomic>
#include <exception>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"

namespace eng {
namespace {

struct Worker {
  std::thread thread;
  std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
};

// Owns every worker thread; joins what is left when the process ends.
class Registry {
 public:
  ~Registry() { JoinAll(); }

  void Add(Worker worker) {
    std::lock_guard lock(_mutex);
    // Reap the ones that are done, so that a long run does not pile up ended threads.
    for (auto it = _workers.begin(); it != _workers.end();) {
      if (it->finished->load(std::memory_order_acquire)) {
        it->thread.join();
        it = _workers.erase(it);
      } else {
        ++it;
      }
    }
    _workers.push_back(std::move(worker));
  }

  void JoinAll() {
    for (;;) {
      std::list<Worker> batch;
      {
        std::lock_guard lock(_mutex);
        batch.swap(_workers);
      }
      if (batch.empty()) return;
      for (auto& worker : batch) {
        // A job that waits for all jobs must not wait for itself.
        if (worker.thread.get_id() == std::this_thread::get_id()) {
          worker.thread.detach();
        } else {
          worker.thread.join();
        }
      }
    }
  }

 private:
  std::mutex _mutex;
  std::list<Worker> _workers;
};

Registry& Workers() {
  static Registry registry;
  return registry;
}

}  // namespace

std::future<void> WorkerThread::Run(std::function<void()> job, std::string name) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> future = done->get_future();
  Worker worker;
  worker.thread = std::thread([job = std::move(job), name = std::move(name), done, finished = worker.finished] {
    // Linux keeps 15 characters of a thread's name.
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
    try {
      job();
    } catch (const std::exception& e) {
      Log::Platform(LogLevel::Error, "worker \"" + name + "\" failed: " + e.what());
    } catch (...) {
      Log::Platform(LogLevel::Error, "worker \"" + name + "\" failed with an unknown error");
    }
    finished->store(true, std::memory_order_release);
    done->set_value();
  });
  Workers().Add(std::move(worker));
  return future;
}

void WorkerThread::JoinAll() { Workers().JoinAll(); }

}  // namespace eng
