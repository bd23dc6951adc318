#pragma once

#include <string>

#include "platform/gfx/SdlRenderer.h"

struct SDL_Window;

namespace eng {

// A resizable window with whatever renderer the video driver offers (software under Xvfb).
class WindowRenderer final : public SdlRenderer {
 public:
  WindowRenderer(const std::string& title, int width, int height, bool vsync);
  ~WindowRenderer() override;

  RendererKind Kind() const override { return RendererKind::Window; }
  int Width() const override;
  int Height() const override;

  SDL_Window* NativeWindow() const { return _window; }

 private:
  struct Parts {
    SDL_Window* window;
    SDL_Renderer* renderer;
  };
  static Parts Open(const std::string& title, int width, int height, bool vsync);
  explicit WindowRenderer(Parts parts);

  SDL_Window* _window;
};

}  // namespace eng
