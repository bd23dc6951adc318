// Run: ./bench_socketio. Compare the bytes per second of DecodeAck with its _Baseline, a plain
// copy of the same bytes: the codec's cost on top of the copy it cannot avoid. Most of the gap is the
// second copy (the bytes in the arguments beside the attachment list) landing on fresh pages.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/socketio/PacketCodec.h"

namespace {

using sio::Bytes;

void BM_EncodeRequest(benchmark::State& state) {
  const Bytes message(static_cast<std::size_t>(state.range(0)), 7);
  std::int64_t id = 0;
  for (auto _ : state) {
    auto packet = sio::PacketCodec::EncodeEvent("request", {"OpenLootBoxReq", sio::Binary(message)}, id++);
    benchmark::DoNotOptimize(packet);
  }
}
BENCHMARK(BM_EncodeRequest)->Arg(0)->Arg(256);

// An answer with its response bytes, from a small one to a login answer with a balance document.
void BM_DecodeAck(benchmark::State& state) {
  const Bytes response(static_cast<std::size_t>(state.range(0)), 7);
  sio::PacketDecoder decoder;
  for (auto _ : state) {
    decoder.DecodeText(R"(61-12[1,{"_placeholder":true,"num":0}])");
    benchmark::DoNotOptimize(decoder.DecodeBinary(response));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DecodeAck)->Arg(0)->Arg(1024)->Arg(256 << 10)->Arg(4 << 20);

void BM_DecodeAck_Baseline(benchmark::State& state) {
  const Bytes document(static_cast<std::size_t>(state.range(0)), 7);
  for (auto _ : state) {
    Bytes copy(document.size());
    std::memcpy(copy.data(), document.data(), document.size());
    benchmark::DoNotOptimize(copy);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DecodeAck_Baseline)->Arg(1024)->Arg(256 << 10)->Arg(4 << 20);

}  // namespace

BENCHMARK_MAIN();
