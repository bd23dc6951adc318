#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/MusicStream.h"
#include "platform/audio/SoundLibrary.h"

namespace {

// Start-up cost: every shipped sound and music loop synthesized.
void BM_SynthesizeShippedSounds(benchmark::State& state) {
  for (auto _ : state) {
    eng::SoundLibrary library = eng::SoundLibrary::Load(CARDLANE_SOURCE_DIR "/data/fx/sounds.json");
    benchmark::DoNotOptimize(library.Size());
  }
}
BENCHMARK(BM_SynthesizeShippedSounds)->Unit(benchmark::kMillisecond);

// One mixer callback's worth of music (1024 stereo frames at 48 kHz, pitched).
void BM_RenderMusicBuffer(benchmark::State& state) {
  eng::MusicStream stream;
  stream.Play(std::make_shared<eng::AudioClip>("loop", 48000, std::vector<float>(48000 * 8, 0.25f)), true);
  stream.SetPitch(1.2f);
  std::vector<float> out(2048);
  for (auto _ : state) {
    stream.Render(out.data(), 1024, 2, 48000);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_RenderMusicBuffer);

}  // namespace

BENCHMARK_MAIN();
