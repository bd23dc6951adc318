/*
 * The constructor registers the frame callbacks, and the subscriptions it keeps are destroyed with
 * the object. The input callback queues SDL's events before processing them, so both happen in the
 * same frame. When no engine or graphics instance exists, the matching hooks are left out.
 */
#include "platform/ui/UISystem.h"

#include <SDL.h>

#include "platform/engine/Engine.h"
#include "platform/gfx/Graphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace eng {

UISystem::UISystem() {
  if (Engine* engine = Engine::TryInstance()) {
    _input = engine->AddFrameHook(FrameStage::Input, [] {
      PumpSdlEvents();
      EventSystem::Current().Process();
    });
    _layout = engine->AddFrameHook(FrameStage::Layout, [] { Canvas::ForceUpdateCanvases(); });
  }
  if (Graphics* graphics = Graphics::Current()) {
    _overlay = graphics->AddOverlayPass(0, [](Renderer2D& output) {
      RenderContext context{output, nullptr};
      for (Canvas* canvas : Canvas::RootCanvases()) {
        if (canvas->GetRenderMode() == Canvas::RenderMode::ScreenSpaceOverlay) canvas->Draw(context);
      }
    });
  }
}

UISystem::~UISystem() = default;

void UISystem::PumpSdlEvents() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    if (e.type == SDL_QUIT) {
      if (Engine* engine = Engine::TryInstance()) engine->Quit();
      continue;
    }
    int w = 0, h = 0;
    SDL_Window* window = SDL_GetMouseFocus();
    // With the pointer outside, the window with keyboard focus gives the size; with neither focus,
    // it stays 0 by 0.
    if (window == nullptr) window = SDL_GetKeyboardFocus();
    if (window != nullptr) SDL_GetWindowSize(window, &w, &h);
    EventSystem::Current().EnqueueSdl(e, w, h);
  }
}

}  // namespace eng
