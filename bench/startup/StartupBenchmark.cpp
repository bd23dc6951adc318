// Run: ./bench_startup (the windowed case needs DISPLAY, e.g. under Xvfb, and SDL_AUDIODRIVER=dummy
// on a machine without sound). Each iteration starts a fresh process of this program that runs the
// client as src/main.cpp composes it and stops once the title's first frame is drawn, so the time
// covers everything a player waits for: loading the libraries, static set-up, wiring and the frame.
//   Headless: the null renderer, no sound device;
//   Window:   the window renderer, the sound output, the first frame presented.
// The time is from the spawn to the end of that frame; the process's exit is not counted.
// peak_rss_mb is the child's peak resident size. CARDLANE_STARTUP_BASELINE may name another build
// of this program (an older client): it then starts after ours in every iteration, and the counters
// give both medians and ours over its.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/startup/AppBootstrap.h"
#include "app/startup/AppStartup.h"
#include "platform/core/AppPaths.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Subscription.h"
#include "screens/ClientScreens.h"

extern char** environ;

namespace {

constexpr const char* ChildFlag = "--startup-child";

std::int64_t MonotonicNanos() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The client, stopped at the end of the first frame that drew the title; that moment goes to `fd`.
int RunChild(bool headless, int fd, const char* dataFolder) {
  eng::AppPaths::SetDataFolder(dataFolder);
  ClientScreens::Install();
  AppOptions options;
  options.headless = headless;
  eng::Subscription hook;
  options.watch = [&hook, fd](eng::Engine& engine) {
    hook = engine.AddFrameHook(
        eng::FrameStage::Render,
        [&engine, &hook, fd] {
          if (eng::Object::FindObjectOfType<AppBootstrap>() == nullptr) return;
          const std::int64_t at = MonotonicNanos();
          if (write(fd, &at, sizeof at) != static_cast<ssize_t>(sizeof at)) std::perror("startup child");
          close(fd);
          hook.Dispose();
          engine.Quit();
        },
        1);  // after the renderer's own hook
  };
  return AppStartup::Run(options);
}

std::string SelfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

std::filesystem::path DataFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("cardlane-bench-startup-" + std::to_string(getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

// One cold start of `program` to its title's first frame: the seconds, and the child's peak RSS in
// KiB; a negative time after a failure, with the reason in `error`.
double StartOnce(const std::string& program, bool headless, double& peakKb, std::string& error) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    error = "pipe failed";
    return -1.0;
  }
  const std::string fd = std::to_string(pipeFds[1]);
  const std::string data = DataFolder().string();
  std::vector<std::string> args = {program, ChildFlag, headless ? "headless" : "window", fd, data};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  pid_t child = 0;
  const std::int64_t start = MonotonicNanos();
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    error = "cannot start " + program + ": " + std::strerror(spawned);
    return -1.0;
  }
  std::int64_t firstFrame = 0;
  const ssize_t got = read(pipeFds[0], &firstFrame, sizeof firstFrame);
  close(pipeFds[0]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (got != static_cast<ssize_t>(sizeof firstFrame)) {
    error = program + " ended before its title's first frame";
    return -1.0;
  }
  peakKb = std::max(peakKb, static_cast<double>(usage.ru_maxrss));
  return static_cast<double>(firstFrame - start) / 1e9;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

// Our client's start; with a baseline, each iteration starts the baseline right after ours, so the
// two meet the same load on a shared machine, and the counters give both medians and their ratio.
void BM_Startup(benchmark::State& state, const std::string& baseline, bool headless) {
  if (!headless && std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no DISPLAY: start Xvfb and set DISPLAY for the windowed case");
    return;
  }
  const std::string ours = SelfPath();
  double peakKb = 0;
  double baselinePeakKb = 0;
  std::vector<double> oursSeconds;
  std::vector<double> baselineSeconds;
  std::string error;
  for (auto _ : state) {
    const double seconds = StartOnce(ours, headless, peakKb, error);
    if (seconds < 0.0) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.SetIterationTime(seconds);
    oursSeconds.push_back(seconds);
    if (baseline.empty()) continue;
    const double before = StartOnce(baseline, headless, baselinePeakKb, error);
    if (before < 0.0) {
      state.SkipWithError(error.c_str());
      return;
    }
    baselineSeconds.push_back(before);
  }
  state.counters["peak_rss_mb"] = peakKb / 1024.0;
  state.counters["median_ms"] = Median(oursSeconds) * 1e3;
  if (baseline.empty()) return;
  state.counters["baseline_median_ms"] = Median(baselineSeconds) * 1e3;
  state.counters["baseline_peak_rss_mb"] = baselinePeakKb / 1024.0;
  state.counters["ratio"] = Median(oursSeconds) / Median(baselineSeconds);
}

void Register(bool headless, const std::string& baseline) {
  benchmark::RegisterBenchmark(("Startup/" + std::string(headless ? "Headless" : "Window")).c_str(),
                               [baseline, headless](benchmark::State& state) { BM_Startup(state, baseline, headless); })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(20);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], ChildFlag) == 0) {
    return RunChild(std::strcmp(argv[2], "headless") == 0, std::atoi(argv[3]), argv[4]);
  }
  const char* baseline = std::getenv("CARDLANE_STARTUP_BASELINE");
  for (const bool headless : {true, false}) Register(headless, baseline != nullptr ? baseline : "");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(DataFolder());
  return 0;
}
