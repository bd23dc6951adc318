/*
 * Loads, edits and saves images held as tightly packed RGBA bytes. Load and Decode both end in
 * FromSurface, which converts whatever SDL_image read to RGBA32 and copies it into a Bitmap, so no
 * SDL surface outlives the call. Failures are thrown as exceptions.
 */
#include "platform/gfx/Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <stdexcept>

namespace eng {

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Takes ownership of the surface and frees it on every path. Null means that the decoder failed,
// and its error text goes into the exception.
Bitmap FromSurface(SDL_Surface* loaded, const std::string& what) {
  if (loaded == nullptr) throw std::runtime_error("cannot read image " + what + ": " + IMG_GetError());
  SurfacePtr source(loaded);
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(source.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) throw std::runtime_error("cannot convert image " + what + ": " + SDL_GetError());
  Bitmap image(rgba->w, rgba->h);
  SDL_LockSurface(rgba.get());
  for (int y = 0; y < rgba->h; ++y) {
    // SDL may pad its rows, so the source steps by its own pitch, while exactly width * 4 bytes
    // are copied.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    std::copy(row, row + image.Pitch(), image.Data() + static_cast<std::ptrdiff_t>(y) * image.Pitch());
  }
  SDL_UnlockSurface(rgba.get());
  return image;
}

}  // namespace

Bitmap::Bitmap(int width, int height, Color32 fill)
    : _width(width < 0 ? 0 : width), _height(height < 0 ? 0 : height),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4) {
  if (fill != Color32{}) Fill(fill);
}

Bitmap Bitmap::Load(const std::string& path) { return FromSurface(IMG_Load(path.c_str()), path); }

Bitmap Bitmap::Decode(std::span<const std::uint8_t> bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) throw std::runtime_error(std::string("cannot read image from memory: ") + SDL_GetError());
  // The 1 makes SDL_image close the stream, whether or not decoding succeeds.
  return FromSurface(IMG_Load_RW(rw, 1), "from memory");
}

Color32 Bitmap::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) throw std::out_of_range("pixel outside the image");
  // Four bytes a pixel, row by row: in an image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3)
  // * 4 = 92.
  const std::uint8_t* p = _pixels.data() + (static_cast<std::size_t>(y) * _width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

void Bitmap::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) throw std::out_of_range("pixel outside the image");
  std::uint8_t* p = _pixels.data() + (static_cast<std::size_t>(y) * _width + x) * 4;
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

void Bitmap::Fill(Color32 c) {
  for (std::size_t i = 0; i < _pixels.size(); i += 4) {
    _pixels[i] = c.r;
    _pixels[i + 1] = c.g;
    _pixels[i + 2] = c.b;
    _pixels[i + 3] = c.a;
  }
}

void Bitmap::SavePng(const std::string& path) const {
  if (Empty()) throw std::runtime_error("cannot save an empty image to " + path);
  // The surface borrows the pixels without copying them, so they must stay in place until it is
  // freed. SDL asks for a non-const pointer, hence the cast.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(_pixels.data()), _width, _height,
                                                        32, Pitch(), SDL_PIXELFORMAT_RGBA32));
  if (!surface) throw std::runtime_error(std::string("cannot save ") + path + ": " + SDL_GetError());
  if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
    throw std::runtime_error("cannot save " + path + ": " + IMG_GetError());
  }
}

}  // namespace eng
