// Frames per second of the software renderer at 1280x720: 500 world sprites and 50 UI texts.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/OffscreenRenderer.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISystem.h"

namespace {

void BM_SoftwareFrame(benchmark::State& state) {
  // Declared first and so destroyed last, after the UI and the graphics.
  eng::Engine engine;
  eng::Graphics graphics(std::make_unique<eng::OffscreenRenderer>(1280, 720));
  eng::UISystem ui;
  eng::GameObject& cam = eng::GameObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<eng::Camera>();
  cam.GetTransform().SetPosition(eng::Vector3(0, 0, -10));

  eng::Bitmap pixels(64, 64, eng::Color32(200, 120, 60, 255));
  // Repaints what lies outside a circle of radius 30 around (32, 32), as 900 is 30 squared: the
  // corner (0, 0) gives 2048 and is repainted, while (32, 2) gives exactly 900 and keeps its
  // colour.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if ((x - 32) * (x - 32) + (y - 32) * (y - 32) > 900) pixels.SetPixel(x, y, eng::Color32());
  auto sprite = eng::Sprite::Create("ball", eng::Texture::Create(std::move(pixels)), eng::Sprite::Options{});
  const int sprites = static_cast<int>(state.range(0));
  // Fills rows of 25: sprite 499 is in column 24 of row 19, at about (7.84, 4.05).
  for (int i = 0; i < sprites; ++i) {
    eng::GameObject& go = eng::GameObject::Create("sprite");
    go.GetTransform().SetPosition(eng::Vector3(-8.0f + (i % 25) * 0.66f, -4.5f + (i / 25) * 0.45f, 0));
    go.AddComponent<eng::SpriteRenderer>().SetSprite(sprite);
  }
  eng::Canvas& canvas = eng::UIBuilder::CreateCanvas("hud");
  const int texts = static_cast<int>(state.range(1));
  // Rows of five: text 49 is in column 4 of row 9, at (800, 360).
  for (int i = 0; i < texts; ++i) {
    eng::UIBuilder::CreateText("t", canvas.GetTransform(), eng::Vector2(-800.0f + (i % 5) * 400, -450.0f + (i / 5) * 90),
                               eng::Vector2(380, 80), "점수 Score " + std::to_string(i * 137), 32);
  }
  // One frame outside the timed loop, so work done only on the first frame is not measured.
  engine.Frame();
  for (auto _ : state) engine.Frame();
  // The rate flag divides the count by the measured time: 120 frames in 2 seconds give 60.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

// The arguments are sprites, then texts; the pair of zeros gives the cost of a frame without
// either.
BENCHMARK(BM_SoftwareFrame)->Args({500, 50})->Args({0, 0})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
