#pragma once

#include <functional>
#include <future>
#include <string>

namespace eng {

// Short-lived background jobs (loading and parsing files). Each job gets its own thread, owned here
// and joined, so callers may forget it. An exception that escapes a job is caught and written to the
// platform log; the job itself hands its result back (e.g. through the main-thread worker).
class WorkerThread {
 public:
  // Starts job at once. The future becomes ready when the job has ended, however it ended.
  static std::future<void> Run(std::function<void()> job, std::string name = "worker");
  // Waits for every job started so far (shutdown, tests). Jobs started meanwhile are waited for too.
  static void JoinAll();
};

}  // namespace eng
