#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/Color.h"

namespace eng {

// Pixels in memory: RGBA, 8 bits a channel, rows top to bottom, straight (not premultiplied) alpha.
class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, Color32 fill = {});

  // Decodes a PNG (or any format SDL_image reads); throws std::runtime_error naming the file.
  static Bitmap Load(const std::string& path);
  static Bitmap Decode(std::span<const std::uint8_t> bytes);

  int Width() const { return _width; }
  int Height() const { return _height; }
  bool Empty() const { return _width == 0 || _height == 0; }

  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 c);
  void Fill(Color32 c);

  std::uint8_t* Data() { return _pixels.data(); }
  const std::uint8_t* Data() const { return _pixels.data(); }
  int Pitch() const { return _width * 4; }

  // Writes a PNG; throws std::runtime_error when the file cannot be written.
  void SavePng(const std::string& path) const;

  bool operator==(const Bitmap&) const = default;

 private:
  int _width = 0;
  int _height = 0;
  std::vector<std::uint8_t> _pixels;
};

}  // namespace eng
