/*
 * Keeps the installed Graphics in one static slot, which Current and Screen read, and runs each
 * frame between BeginFrame and EndFrame. World renderers and overlay passes are called in separate
 * try blocks, so a std::exception from one is logged and the next still draws. Overlay passes sit
 * in a sorted list and are removed by id through the Subscription from AddOverlayPass.
 */
#include "platform/gfx/Graphics.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Screen.h"

namespace eng {

namespace {
Graphics*& CurrentSlot() {
  static Graphics* current = nullptr;
  return current;
}

void Report(const char* what, const std::exception& e) {
  Log::Platform(LogLevel::Error, std::string(what) + ": " + e.what());
}
}  // namespace

Graphics::Graphics(std::unique_ptr<Renderer2D> renderer) : _renderer(std::move(renderer)) {
  // Both checks come before the slot is taken: a constructor that throws runs no destructor, so
  // nothing would clear it.
  if (!_renderer) throw std::invalid_argument("Graphics needs a renderer");
  if (CurrentSlot() != nullptr) throw std::logic_error("another Graphics is installed");
  CurrentSlot() = this;
  if (Engine* engine = Engine::TryInstance()) {
    _hook = engine->AddFrameHook(FrameStage::Render, [this] { Render(); });
  }
}

Graphics::~Graphics() {
  // The hook's callback holds this, so it is dropped before anything else goes.
  _hook.Dispose();
  *_alive = false;
  CurrentSlot() = nullptr;
}

Graphics* Graphics::Current() { return CurrentSlot(); }

Subscription Graphics::AddOverlayPass(int order, std::function<void(Renderer2D&)> pass) {
  const std::uint64_t id = ++_nextPass;
  // upper_bound puts a new pass after those of equal order, so ties draw in the order they were
  // added.
  auto at = std::upper_bound(_passes.begin(), _passes.end(), order,
                             [](int o, const Pass& p) { return o < p.order; });
  _passes.insert(at, Pass{order, id, std::move(pass)});
  std::weak_ptr<bool> alive = _alive;
  return Subscription([this, id, alive] {
    // The subscription may outlive this object; the expired pointer then keeps the callback from
    // touching a destroyed list.
    if (alive.expired()) return;
    std::erase_if(_passes, [id](const Pass& p) { return p.id == id; });
  });
}

void Graphics::Render() {
  Camera* camera = Camera::Main();
  _renderer->BeginFrame(camera != nullptr ? camera->BackgroundColor() : _clearColor);
  RenderContext context{*_renderer, camera};
  // Without a camera the world is skipped, but the vignette and the overlays still draw.
  if (camera != nullptr) {
    for (Renderer* r : Renderer::SortedForWorld()) {
      try {
        r->Draw(context);
      } catch (const std::exception& e) {
        Report("a renderer failed to draw", e);
      }
    }
  }
  if (_profile) {
    if (const Vignette* vignette = _profile->GetVignette()) vignette->Draw(*_renderer);
  }
  // Copied: a pass may add or remove passes.
  const auto passes = _passes;
  for (const Pass& pass : passes) {
    try {
      // Reset before each pass, so a clip left by the previous one, even by a throw, does not
      // carry over.
      _renderer->SetClip(std::nullopt);
      pass.draw(*_renderer);
    } catch (const std::exception& e) {
      Report("an overlay failed to draw", e);
    }
  }
  _renderer->SetClip(std::nullopt);
  _renderer->EndFrame();
}

int Screen::Width() {
  Graphics* g = Graphics::Current();
  return g != nullptr ? g->Output().Width() : 1920;
}

int Screen::Height() {
  Graphics* g = Graphics::Current();
  return g != nullptr ? g->Output().Height() : 1080;
}

}  // namespace eng
