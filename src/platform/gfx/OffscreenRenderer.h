#pragma once

#include "platform/gfx/SdlRenderer.h"

struct SDL_Surface;

namespace eng {

// SDL's software renderer drawing into a surface in memory: no video driver, the same pixels on
// every machine.
class OffscreenRenderer final : public SdlRenderer {
 public:
  OffscreenRenderer(int width, int height);
  ~OffscreenRenderer() override;

  RendererKind Kind() const override { return RendererKind::Offscreen; }
  int Width() const override { return _width; }
  int Height() const override { return _height; }

 private:
  OffscreenRenderer(SDL_Surface* surface, int width, int height);

  SDL_Surface* _surface;
  int _width;
  int _height;
};

}  // namespace eng
