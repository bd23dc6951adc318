/*
 * Checks how jobs run on worker threads: where they run, what becomes of an exception that escapes
 * one, and what JoinAll waits for. Results are read only after get() or JoinAll(), because the
 * jobs write to locals of the test by reference.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/WorkerThread.h"

using eng::WorkerThread;

namespace {

class CapturedErrors {
 public:
  CapturedErrors() {
    eng::Log::SetCapture([this](eng::LogLevel level, std::string_view line) {
      if (level != eng::LogLevel::Error) return;
      // The error is logged while the job runs on another thread.
      std::lock_guard lock(mutex);
      lines.emplace_back(line);
    });
  }
  ~CapturedErrors() { eng::Log::SetCapture({}); }
  std::mutex mutex;
  std::vector<std::string> lines;
};

TEST(WorkerThread, RunsTheJobOffTheCallingThread) {
  std::thread::id ranOn;
  WorkerThread::Run([&] { ranOn = std::this_thread::get_id(); }).get();
  EXPECT_NE(std::this_thread::get_id(), ranOn);
  EXPECT_NE(std::thread::id(), ranOn);
}

TEST(WorkerThread, EscapingErrorsAreReportedAndEndTheJobCleanly) {
  CapturedErrors errors;
  // get() returns normally although the job threw; the error shows only in the log.
  WorkerThread::Run([] { throw std::runtime_error("balance data is broken"); }, "balance").get();
  WorkerThread::Run([] { throw 42; }, "odd").get();
  ASSERT_EQ(2u, errors.lines.size());
  EXPECT_EQ("worker \"balance\" failed: balance data is broken", errors.lines[0]);
  EXPECT_EQ("worker \"odd\" failed with an unknown error", errors.lines[1]);
}

TEST(WorkerThread, JoinAllWaitsForEveryJobIncludingNestedOnes) {
  std::atomic<int> done{0};
  for (int i = 0; i < 16; ++i) {
    WorkerThread::Run([&] {
      WorkerThread::Run([&] { done.fetch_add(1); });
      done.fetch_add(1);
    });
  }
  WorkerThread::JoinAll();
  // 16 outer jobs and one nested job each make 32.
  EXPECT_EQ(32, done.load());
}

TEST(WorkerThread, AJobMayWaitForAllOthers) {
  std::atomic<bool> inner{false};
  WorkerThread::Run([&] {
    WorkerThread::Run([&] { inner = true; });
    // Called from inside a job, so waiting for the caller itself would never end.
    WorkerThread::JoinAll();
  }).get();
  WorkerThread::JoinAll();
  EXPECT_TRUE(inner);
}

}  // namespace
