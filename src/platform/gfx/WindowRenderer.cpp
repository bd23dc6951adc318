/*
 * Opens an SDL window with a renderer for it and closes both again. Open makes the pair before the
 * base class is built, since SdlRenderer is constructed from the renderer; the private constructor
 * then takes both over. Up to that point Open cleans up after its own failures, afterwards the
 * destructor does.
 */
#include "platform/gfx/WindowRenderer.h"

#include <SDL.h>

#include <stdexcept>

namespace eng {

WindowRenderer::Parts WindowRenderer::Open(const std::string& title, int width, int height, bool vsync) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("window size must be positive");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("no video driver: ") + SDL_GetError());
  }
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) {
    // Copied first, as the cleanup calls may overwrite SDL's error text.
    const std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open a window: " + error);
  }
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
  // Without an accelerated renderer the software one is tried, with no vsync asked for.
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    const std::string error = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot make a renderer for the window: " + error);
  }
  return {window, renderer};
}

WindowRenderer::WindowRenderer(const std::string& title, int width, int height, bool vsync)
    : WindowRenderer(Open(title, width, height, vsync)) {}

WindowRenderer::WindowRenderer(Parts parts) : SdlRenderer(parts.renderer), _window(parts.window) {}

WindowRenderer::~WindowRenderer() {
  // Uploads go while their renderer still exists, and the renderer goes before its window. SDL
  // counts subsystem users, so the last call pairs with the one in Open.
  ReleaseUploads();
  SDL_DestroyRenderer(Native());
  SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// In output pixels, which on a high-DPI display can exceed the size given to Open.
int WindowRenderer::Width() const {
  int w = 0;
  SDL_GetRendererOutputSize(Native(), &w, nullptr);
  return w;
}

int WindowRenderer::Height() const {
  int h = 0;
  SDL_GetRendererOutputSize(Native(), nullptr, &h);
  return h;
}

std::unique_ptr<Renderer2D> CreateWindowRenderer(const std::string& title, int width, int height, bool vsync) {
  return std::make_unique<WindowRenderer>(title, width, height, vsync);
}

}  // namespace eng
