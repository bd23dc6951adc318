/*
 * Splits the cost of loading the built-in balance file into stages that can be compared: JSON text
 * to a document tree, the same text to a BalanceData, and file read plus parse. A last benchmark
 * copies single card records out of a data set parsed beforehand. All but the file-reading one
 * share a text that is read once per process.
 */
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "foundation/balance/BalanceDataJson.h"
#include "platform/core/FileIO.h"

namespace {

const std::string& BuiltInPath() {
  static const std::string path = CARDLANE_SOURCE_DIR "/data/balance/balanceData.json";
  return path;
}

const std::string& BuiltInText() {
  // Read on the first call only. The benchmarks call this before their timed loop, so the disk
  // read stays out of their figures.
  static const std::string text = eng::FileIO::ReadText(BuiltInPath()).value_or("");
  return text;
}

// Baseline: the JSON text into a document tree, no records.
void JsonTreeOnly(benchmark::State& state) {
  const std::string& text = BuiltInText();
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(JsonTreeOnly)->Unit(benchmark::kMillisecond);

void ParseBuiltIn(benchmark::State& state) {
  const std::string& text = BuiltInText();
  for (auto _ : state) benchmark::DoNotOptimize(BalanceDataJson::Parse(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ParseBuiltIn)->Unit(benchmark::kMillisecond);

void ReadAndParseBuiltIn(benchmark::State& state) {
  for (auto _ : state) {
    const auto text = eng::FileIO::ReadText(BuiltInPath());
    benchmark::DoNotOptimize(BalanceDataJson::Parse(*text));
  }
}
BENCHMARK(ReadAndParseBuiltIn)->Unit(benchmark::kMillisecond);

// What a card lookup returns beyond its index search: a copy of the record, whose lists stay shared
// with the document.
void CopyCardRecord(benchmark::State& state) {
  const BalanceData data = BalanceDataJson::Parse(BuiltInText());
  std::size_t i = 0;
  for (auto _ : state) {
    // Steps through the cards and wraps round, with three cards 0, 1, 2, 0, so the time averages
    // over records of different sizes. The list must not be empty, as its size is the divisor.
    CardData copy = data.cards[i++ % data.cards.size()];
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(CopyCardRecord);

}  // namespace

BENCHMARK_MAIN();
