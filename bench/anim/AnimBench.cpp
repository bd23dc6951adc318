#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/anim/RigLibrary.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/TweenManager.h"
#include "platform/anim/Tweens.h"
#include "platform/gfx/placeholder/PlaceholderArt.h"

namespace {

// One frame of the tween manager with N endless float tweens (a busy battle screen has a few hundred).
void BM_TweenFrame(benchmark::State& state) {
  std::vector<float> values(static_cast<std::size_t>(state.range(0)));
  for (float& value : values) {
    eng::Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 1.0f).SetLoops(-1, eng::LoopType::Yoyo);
  }
  for (auto _ : state) {
    eng::TweenManager::Instance().Update(1.0f / 60.0f, 1.0f / 60.0f);
    benchmark::DoNotOptimize(values.data());
  }
  eng::TweenManager::Instance().KillAll();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(1000);

// One frame of 100 characters: advance, pose and list the quads to draw.
void BM_SkeletonFrame(benchmark::State& state) {
  eng::RigLibrary library;
  library.LoadRecipes(CARDLANE_SOURCE_DIR "/data/rigs/rigs.json");
  const auto rig = library.Build("Bench", {eng::CharacterRole::Warrior, true});
  std::vector<std::unique_ptr<eng::Skeleton>> skeletons;
  for (int i = 0; i < 100; ++i) {
    skeletons.push_back(std::make_unique<eng::Skeleton>(rig));
    skeletons.back()->SetAnimation(0, i % 2 == 0 ? "move" : "attack1", true);
  }
  std::size_t quads = 0;
  for (auto _ : state) {
    for (auto& skeleton : skeletons) {
      skeleton->Update(1.0f / 60.0f);
      quads += skeleton->Quads().size();
    }
  }
  benchmark::DoNotOptimize(quads);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_SkeletonFrame);

// Drawing one card picture: the cost of the first load of "Sprite/Card/<key>".
void BM_CardPicture(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(eng::PlaceholderArt::Card({"fire_knight", 3, eng::CharacterRole::Ranger, false, 0, 4}));
  }
}
BENCHMARK(BM_CardPicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
