#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/Bitmap.h"

namespace eng {

enum class FilterMode { Point, Bilinear };

// Pixels that can be drawn. A texture lives in memory and belongs to no renderer: each renderer
// uploads it on first use and drops its copy once the texture is gone, so assets can be made before
// a window exists and survive a change of renderer.
class Texture : public std::enable_shared_from_this<Texture> {
 public:
  static std::shared_ptr<Texture> Create(Bitmap pixels, FilterMode filter = FilterMode::Bilinear);
  // Throws std::runtime_error naming the file when it cannot be read.
  static std::shared_ptr<Texture> Load(const std::string& path, FilterMode filter = FilterMode::Bilinear);
  // A 1x1 white texture: untextured shapes in code that wants a texture.
  static const std::shared_ptr<Texture>& White();

  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return _pixels.Width(); }
  int Height() const { return _pixels.Height(); }
  const Bitmap& Pixels() const { return _pixels; }
  FilterMode Filter() const { return _filter; }
  // Unique for the process; renderers key their uploads by it.
  std::uint64_t Id() const { return _id; }

  // The same shape in white: drawn additively with a colour it tints the art without darkening it.
  const std::shared_ptr<Texture>& Silhouette() const;

 private:
  Texture(Bitmap pixels, FilterMode filter);

  Bitmap _pixels;
  FilterMode _filter;
  std::uint64_t _id;
  mutable std::shared_ptr<Texture> _silhouette;
};

}  // namespace eng
