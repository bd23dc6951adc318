// Run: ./bench_engine [--benchmark_filter=...]. After the table it prints the cost of a frame's
// component step per component against plain virtual calls over a vector.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadWorker.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Template.h"
#include "platform/engine/Timers.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/EngineHarness.h"

namespace {

// Does next to nothing in Update, so the time measured is that of the engine reaching the
// component.
struct Counter : eng::Component {
  int updates = 0;
  void Update() override { ++updates; }
};

void BM_ComponentFrame(benchmark::State& state) {
  eng::EngineHarness harness;
  for (int i = 0; i < state.range(0); ++i) eng::GameObject::Create("unit").AddComponent<Counter>();
  // One frame outside the timing, so that work the engine does only on a new component's first
  // frame does not count.
  harness.Step();
  for (auto _ : state) harness.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same calls without an engine: the floor of what a frame of Updates can cost.
void BM_ComponentFrame_Baseline(benchmark::State& state) {
  struct Plain {
    virtual ~Plain() = default;
    virtual void Update() = 0;
    // Not overridden, yet still called for each unit in a pass of its own. An iteration thus makes
    // two virtual calls per unit while the item count has one.
    virtual void LateUpdate() {}
  };
  struct PlainCounter : Plain {
    int updates = 0;
    void Update() override { ++updates; }
  };
  std::vector<std::unique_ptr<Plain>> units;
  for (int i = 0; i < state.range(0); ++i) units.push_back(std::make_unique<PlainCounter>());
  for (auto _ : state) {
    for (auto& unit : units) unit->Update();
    for (auto& unit : units) unit->LateUpdate();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

eng::Routine Ticking() {
  // Never finishes: each pass suspends until the next frame, so every routine is still there to
  // resume however many iterations run. Without the co_await the loop would never give control
  // back.
  for (;;) co_await eng::NextFrame();
}

// All routines run on one host object, which keeps the cost of extra game objects out of the
// figure. An item is one routine together with one timer.
void BM_RoutinesAndTimers(benchmark::State& state) {
  eng::EngineHarness harness;
  Counter& host = eng::GameObject::Create("host").AddComponent<Counter>();
  // Holds the subscriptions for the whole run. Being declared after the harness, they are released
  // before it.
  std::vector<eng::Subscription> timers;
  for (int i = 0; i < state.range(0); ++i) {
    host.StartCoroutine(Ticking());
    timers.push_back(eng::Timers::Interval(0.0, [] {}));
  }
  for (auto _ : state) harness.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A popup-sized template: a root with a few children and components, made and destroyed each frame.
void BM_InstantiateAndDestroy(benchmark::State& state) {
  eng::EngineHarness harness;
  const eng::Template popup("Popup/Sample", [](eng::GameObject& root) {
    root.AddComponent<Counter>();
    // With the root this makes six objects of one Counter each, so an argument of 50 means 300
    // objects made and destroyed per iteration.
    for (const char* name : {"Background", "Title", "Message", "Yes", "No"}) {
      eng::GameObject::Create(name, &root.GetTransform()).AddComponent<Counter>();
    }
  });
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i) eng::Object::Destroy(eng::Object::Instantiate(popup));
    // Inside the timing on purpose: anything the engine puts off to the frame after Destroy is
    // paid for in the iteration that caused it, and cannot pile up over the run.
    harness.Step();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The actions are handed over from the thread that also steps the engine, so the figure holds no
// waiting between threads.
void BM_MainThreadHandOver(benchmark::State& state) {
  eng::EngineHarness harness;
  MainThreadWorker::Initialize();
  int ran = 0;
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i) MainThreadWorker::RunAsync([&ran] { ++ran; });
    harness.Step();
  }
  // Keeps the counter in use, so the compiler cannot discard the increments.
  benchmark::DoNotOptimize(ran);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ComponentFrame)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_ComponentFrame_Baseline)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_RoutinesAndTimers)->Arg(100)->Arg(1000);
BENCHMARK(BM_InstantiateAndDestroy)->Arg(1)->Arg(50);
BENCHMARK(BM_MainThreadHandOver)->Arg(1)->Arg(1000);

// Keeps the time of each run so that the component frames can be set against their baselines.
class BaselineReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // The adjusted time is per iteration, so runs with different iteration counts can be divided
    // by each other.
    for (const Run& run : runs) _seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
  }

  void PrintRatios() const {
    // These sizes repeat the arguments registered for both component frame benchmarks. A size
    // added there gets no ratio until it is listed here too.
    for (const char* size : {"100", "1000", "10000"}) {
      const auto engine = _seconds.find(std::string("BM_ComponentFrame/") + size);
      const auto plain = _seconds.find(std::string("BM_ComponentFrame_Baseline/") + size);
      // A filter on the command line may have left out either run; that size is then skipped. With
      // both there, 50 against 10 prints as 5.0x.
      if (engine == _seconds.end() || plain == _seconds.end() || plain->second <= 0.0) continue;
      std::printf("component frame of %5s: %6.1fx plain virtual calls\n", size, engine->second / plain->second);
    }
  }

 private:
  std::map<std::string, double> _seconds;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BaselineReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
