/*
 * Runs SDL's software renderer over a surface that the object owns. The public constructor makes
 * the surface and delegates to the private one, because the base class needs a finished renderer
 * before any member is set.
 */
#include "platform/gfx/OffscreenRenderer.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace eng {

namespace {

SDL_Surface* MakeSurface(int width, int height) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("offscreen size must be positive");
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) throw std::runtime_error(std::string("cannot make an offscreen surface: ") + SDL_GetError());
  return surface;
}

SDL_Renderer* MakeRenderer(SDL_Surface* surface) {
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (renderer == nullptr) {
    // No object owns the surface yet, so without this a failed renderer would leak it.
    SDL_FreeSurface(surface);
    throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
  }
  return renderer;
}

}  // namespace

OffscreenRenderer::OffscreenRenderer(int width, int height) : OffscreenRenderer(MakeSurface(width, height), width, height) {}

OffscreenRenderer::OffscreenRenderer(SDL_Surface* surface, int width, int height)
    : SdlRenderer(MakeRenderer(surface)), _surface(surface), _width(width), _height(height) {}

OffscreenRenderer::~OffscreenRenderer() {
  // Uploads are released while the renderer still exists, and the surface goes last because the
  // renderer draws into it.
  ReleaseUploads();
  SDL_DestroyRenderer(Native());
  SDL_FreeSurface(_surface);
}

std::unique_ptr<Renderer2D> CreateOffscreenRenderer(int width, int height) {
  return std::make_unique<OffscreenRenderer>(width, height);
}

}  // namespace eng
