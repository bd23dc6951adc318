#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/TextLayout.h"
#include "platform/gfx/Texture.h"

namespace eng {

// A text drawn into a texture. The block is `width` x `height` pixels; the texture is larger by
// `padding` on every side (the outline reaches out there). No texture for a text without ink.
struct RenderedText {
  std::shared_ptr<Texture> texture;
  float width = 0.0f;
  float height = 0.0f;
  int padding = 0;
};

// Texts drawn into textures, kept by their look: a label that does not change costs one quad per
// frame, and equal labels share a texture. Least recently used entries go first. Main thread only.
class TextCache {
 public:
  explicit TextCache(std::size_t capacity = 512) : _capacity(capacity) {}

  static TextCache& Shared();

  std::shared_ptr<const RenderedText> Get(const TextSettings& settings);
  std::size_t Size() const { return _entries.size(); }
  void Clear();

  // Draws a laid-out text; outlines first, so no outline covers a neighbouring glyph.
  static Bitmap Rasterize(const TextLayout& layout, const TextSettings& settings, int padding);

 private:
  using Order = std::list<std::string>;
  struct Entry {
    std::shared_ptr<const RenderedText> text;
    Order::iterator position;
  };

  std::size_t _capacity;
  Order _order;
  std::unordered_map<std::string, Entry> _entries;
};

}  // namespace eng
