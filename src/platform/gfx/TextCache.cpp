/*
 * Renders text settings to textures and keeps the results, most recently used first. Get looks up
 * the settings' key; on a miss it lays out the text, rasterises the glyphs into a bitmap and
 * stores the result, then evicts from the old end. `_entries` finds a result by key and `_order`
 * holds the same keys by age. Each entry keeps its place in that list, so the two must change
 * together.
 */
#include "platform/gfx/TextCache.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/FontLibrary.h"

namespace eng {

namespace {

// Source-over in straight alpha: colour `c` at coverage `coverage` onto pixel `p`.
void Blend(std::uint8_t* p, Color32 c, std::uint8_t coverage) {
  // The glyph's coverage scales the colour's alpha: an opaque colour at coverage 128 gives 128. On
  // an empty pixel the old weight `dw` is 0, so the colour is taken over undarkened.
  const unsigned sa = static_cast<unsigned>(c.a) * coverage / 255u;
  if (sa == 0) return;
  const unsigned da = p[3];
  const unsigned outA = sa + da * (255u - sa) / 255u;
  if (outA == 0) return;
  const unsigned dw = da * (255u - sa) / 255u;
  // Dividing by the resulting alpha keeps the colour straight, and adding half of it first rounds
  // to nearest.
  p[0] = static_cast<std::uint8_t>((c.r * sa + p[0] * dw + outA / 2) / outA);
  p[1] = static_cast<std::uint8_t>((c.g * sa + p[1] * dw + outA / 2) / outA);
  p[2] = static_cast<std::uint8_t>((c.b * sa + p[2] * dw + outA / 2) / outA);
  p[3] = static_cast<std::uint8_t>(outA);
}

// Clips pixel by pixel, so a glyph may hang over any edge of the image. Coverage is one byte per
// pixel, in rows without padding.
void Stamp(Bitmap& image, const Glyph& glyph, int x0, int y0, Color32 color) {
  for (int y = 0; y < glyph.height; ++y) {
    const int py = y0 + y;
    if (py < 0 || py >= image.Height()) continue;
    std::uint8_t* row = image.Data() + static_cast<std::ptrdiff_t>(py) * image.Pitch();
    const std::uint8_t* cov = glyph.coverage.data() + static_cast<std::size_t>(y) * glyph.width;
    for (int x = 0; x < glyph.width; ++x) {
      const int px = x0 + x;
      if (px < 0 || px >= image.Width() || cov[x] == 0) continue;
      Blend(row + px * 4, color, cov[x]);
    }
  }
}

}  // namespace

TextCache& TextCache::Shared() {
  static TextCache cache;
  return cache;
}

void TextCache::Clear() {
  _entries.clear();
  _order.clear();
}

Bitmap TextCache::Rasterize(const TextLayout& layout, const TextSettings& settings, int padding) {
  // Rounds up so that a fractional edge still fits: width 40.2 with padding 3 gives 41 + 6 = 47.
  Bitmap image(static_cast<int>(std::ceil(layout.width)) + 2 * padding,
              static_cast<int>(std::ceil(layout.height)) + 2 * padding);
  const auto pass = [&](bool outline) {
    for (const PlacedGlyph& g : layout.glyphs) {
      FontFace* face = outline ? g.outlineFace : g.face;
      if (face == nullptr || g.codepoint == '\n' || g.codepoint == ' ') continue;
      const TextLine& line = layout.lines[static_cast<std::size_t>(g.line)];
      const Glyph& glyph = face->GetGlyph(g.codepoint);
      if (glyph.coverage.empty()) continue;
      // Pen and baseline are rounded to whole pixels before the glyph's own offsets are added, so
      // the outline and the fill of a glyph share one origin.
      const int penX = padding + static_cast<int>(std::lround(line.offset + g.x));
      const int baseline = padding + static_cast<int>(std::lround(line.top + line.baseline));
      Stamp(image, glyph, penX + glyph.left, baseline + glyph.top, outline ? settings.outlineColor : g.color);
    }
  };
  // All outlines go down before any fill, so that a glyph's outline cannot cover its neighbour's
  // face.
  if (padding > 0) pass(true);
  pass(false);
  return image;
}

std::shared_ptr<const RenderedText> TextCache::Get(const TextSettings& settings) {
  // Settings with equal keys share one image, so the key must cover everything that changes the
  // picture.
  std::string key = settings.Key();
  if (auto it = _entries.find(key); it != _entries.end()) {
    // Moves the list node itself, so the position stored in the entry stays valid.
    _order.splice(_order.begin(), _order, it->second.position);
    return it->second.text;
  }
  const TextLayout layout = TextLayout::Build(settings);
  auto rendered = std::make_shared<RenderedText>();
  rendered->width = layout.width;
  rendered->height = layout.height;
  // One pixel more than the outline on each side: width 3 gives 4, and 50 is cut to 32 and gives
  // 33.
  rendered->padding = std::clamp(settings.outlineWidth, 0, 32) + 1;
  bool inked = false;
  // Text made only of spaces, control characters or glyphs without a face gets no texture, but its
  // size is still reported.
  for (const PlacedGlyph& g : layout.glyphs) inked = inked || (g.face != nullptr && g.codepoint > ' ');
  if (inked) {
    rendered->texture = Texture::Create(Rasterize(layout, settings, rendered->padding));
  }
  // Comes after Rasterize, which holds references to glyphs while it stamps them.
  FontLibrary::Instance().TrimGlyphs();

  // The key is copied here before the next line moves it, and the new front is the position that
  // the entry stores.
  _order.push_front(key);
  _entries.emplace(std::move(key), Entry{rendered, _order.begin()});
  // The new entry is at the front and so goes last. Callers that still hold an evicted result keep
  // it alive through their shared pointer.
  while (_entries.size() > _capacity && !_order.empty()) {
    _entries.erase(_order.back());
    _order.pop_back();
  }
  return rendered;
}

}  // namespace eng
