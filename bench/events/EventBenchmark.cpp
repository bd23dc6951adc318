/*
 * Times one raise to 1, 16 or 256 listeners, first as a plain loop over std::function callbacks
 * and then through GameEvent with method and lambda listeners. Each listener adds the raised value
 * to its own Counter, so the work inside a call is tiny and the cost of the dispatch dominates. A
 * last case, at 16 and 256, also changes the listener list during the raise. Registration is done
 * before the timed loop, except for that last case's re-adding.
 */
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "foundation/events/GameEvent.h"

namespace {

struct Counter {
  void OnValue(const int& value) { sum += value; }
  long long sum = 0;
};

// Baseline: what a raise costs at least, one indirect call per listener.
void BM_PlainCallbacks(benchmark::State& state) {
  std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
  std::vector<std::function<void(const int&)>> callbacks;
  // The vector of counters has its full size before any address is taken and is never resized, so
  // the captured references stay valid.
  for (Counter& c : counters) callbacks.emplace_back([&c](const int& v) { c.OnValue(v); });
  for (auto _ : state) {
    // Runs from last to first; testing before the decrement takes effect lets the unsigned index
    // end cleanly at 0.
    for (std::size_t i = callbacks.size(); i-- > 0;) callbacks[i](1);
    // Makes the compiler treat the sums as read, so it cannot drop the additions.
    benchmark::ClobberMemory();
  }
  // An item is one listener call, so rates compare across sizes: 1000 raises to 16 listeners count
  // as 16000.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainCallbacks)->Arg(1)->Arg(16)->Arg(256);

void BM_RaiseMethodListeners(benchmark::State& state) {
  std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
  GameEvent<int> event("bench");
  for (Counter& c : counters) event.AddListener<&Counter::OnValue>(&c);
  for (auto _ : state) {
    event.Raise(1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RaiseMethodListeners)->Arg(1)->Arg(16)->Arg(256);

void BM_RaiseLambdaListeners(benchmark::State& state) {
  std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
  GameEvent<int> event("bench");
  for (Counter& c : counters) (void)event.AddListener([&c](const int& v) { c.OnValue(v); });
  for (auto _ : state) {
    event.Raise(1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RaiseLambdaListeners)->Arg(1)->Arg(16)->Arg(256);

// Every raise, one listener takes itself away and is added back: the marking and compaction path.
void BM_RaiseWithSelfRemoval(benchmark::State& state) {
  std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
  GameEvent<int> event("bench");
  for (Counter& c : counters) event.AddListener<&Counter::OnValue>(&c);
  Counter toggler;
  std::function<void(const int&)> self;
  ListenerId id = 0;
  // The handler captures self by reference because it has to register the very function it is
  // stored in.
  self = [&](const int&) {
    event.RemoveListener(id);
    id = event.AddListener(self);
  };
  // The id must be set before the first raise, since the handler removes by it.
  id = event.AddListener(self);
  for (auto _ : state) {
    event.Raise(1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RaiseWithSelfRemoval)->Arg(16)->Arg(256);

}  // namespace

BENCHMARK_MAIN();
