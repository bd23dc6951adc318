/*
 * Opens font files through SDL_ttf, one face per path, size and outline, and renders glyphs into
 * trimmed coverage bitmaps cached in the face. FontLibrary owns the faces and hands out plain
 * pointers to them. GetGlyph renders on a cache miss and takes its advance from Advance, which
 * keeps a separate cache. Glyph memory grows until TrimGlyphs is called and finds the total above
 * the budget.
 */
#include "platform/gfx/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace eng {

// Takes ownership of the font, which the destructor closes. Ascent and line skip are read before
// the outline is set; GetGlyph accounts for the outline itself.
FontFace::FontFace(TTF_Font* font, int outline)
    : _font(font), _outline(outline), _ascent(TTF_FontAscent(font)), _lineSkip(TTF_FontLineSkip(font)) {
  TTF_SetFontKerning(_font, 1);
  TTF_SetFontHinting(_font, TTF_HINTING_LIGHT);
  if (outline > 0) TTF_SetFontOutline(_font, outline);
}

FontFace::~FontFace() { TTF_CloseFont(_font); }

bool FontFace::Provides(char32_t cp) const { return TTF_GlyphIsProvided32(_font, static_cast<Uint32>(cp)) != 0; }

int FontFace::Advance(char32_t cp, char32_t previous) {
  auto it = _advances.find(cp);
  if (it == _advances.end()) {
    int advance = 0;
    if (TTF_GlyphMetrics32(_font, static_cast<Uint32>(cp), nullptr, nullptr, nullptr, nullptr, &advance) != 0) {
      advance = 0;
    }
    // A failed lookup is cached too, as 0. Kerning stays out of the cache because it depends on
    // the previous character.
    it = _advances.emplace(cp, advance).first;
  }
  int kerning = 0;
  if (previous != 0) kerning = TTF_GetFontKerningSizeGlyphs32(_font, static_cast<Uint32>(previous), static_cast<Uint32>(cp));
  return it->second + kerning;
}

// Ends the life of every Glyph reference GetGlyph has returned. Advances are kept, so measuring
// text stays cheap.
void FontFace::ClearGlyphs() {
  _glyphs.clear();
  _bytes = 0;
}

// The reference stays valid while other glyphs are added, since unordered_map does not move its
// elements, but not past ClearGlyphs.
const Glyph& FontFace::GetGlyph(char32_t cp) {
  if (auto it = _glyphs.find(cp); it != _glyphs.end()) return it->second;
  Glyph glyph;
  glyph.advance = Advance(cp, 0);
  int minx = 0;
  TTF_GlyphMetrics32(_font, static_cast<Uint32>(cp), &minx, nullptr, nullptr, nullptr, nullptr);
  SDL_Surface* surface = TTF_RenderGlyph32_Blended(_font, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
  // If rendering or conversion fails, the glyph is still cached with its advance and no coverage,
  // so it is not tried again on each draw.
  if (surface != nullptr) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (argb != nullptr) {
      SDL_LockSurface(argb);
      // Trim to the ink so compositing touches only covered pixels.
      int x0 = argb->w;
      int y0 = argb->h;
      int x1 = -1;
      int y1 = -1;
      const auto alphaAt = [argb](int x, int y) {
        // The pitch is in bytes and may include padding, so the row is found on a byte pointer
        // before the cast to 32-bit pixels.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        return static_cast<std::uint8_t>(row[x] >> 24);
      };
      for (int y = 0; y < argb->h; ++y) {
        for (int x = 0; x < argb->w; ++x) {
          if (alphaAt(x, y) != 0) {
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
          }
        }
      }
      // With no ink x1 is still -1, so a blank glyph such as a space keeps zero size.
      if (x1 >= x0) {
        glyph.width = x1 - x0 + 1;
        glyph.height = y1 - y0 + 1;
        glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height));
        for (int y = 0; y < glyph.height; ++y) {
          for (int x = 0; x < glyph.width; ++x) {
            glyph.coverage[static_cast<std::size_t>(y) * glyph.width + x] = alphaAt(x0 + x, y0 + y);
          }
        }
        // A one-glyph line starts at the pen plus any left overhang; its top is the ascent line
        // (the outline widens both by the outline thickness).
        glyph.left = std::min(0, minx) - _outline + x0;
        // With ascent 20, outline 2 and the first inked row at 5, top is -20 - 2 + 5 = -17: 17
        // pixels above the baseline.
        glyph.top = -_ascent - _outline + y0;
      }
      SDL_UnlockSurface(argb);
      SDL_FreeSurface(argb);
    }
  }
  _bytes += glyph.coverage.size() + sizeof(Glyph);
  return _glyphs.emplace(cp, std::move(glyph)).first->second;
}

FontLibrary::FontLibrary() {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    Log::Platform(LogLevel::Error, std::string("text is disabled, SDL_ttf failed: ") + TTF_GetError());
    return;
  }
  _ready = true;
}

FontLibrary::~FontLibrary() {
  _faces.clear();
  // TTF_Quit is left to process exit: other libraries may share SDL_ttf.
}

FontLibrary& FontLibrary::Instance() {
  static FontLibrary library;
  return library;
}

FontFace* FontLibrary::Face(const std::string& path, int pixelSize, int outline) {
  if (!_ready || path.empty()) return nullptr;
  // Clamped before the key is made, so sizes 512 and 600 share one face.
  pixelSize = std::clamp(pixelSize, 1, 512);
  outline = std::clamp(outline, 0, 32);
  const auto key = std::make_tuple(path, pixelSize, outline);
  if (auto it = _faces.find(key); it != _faces.end()) return it->second.get();
  // Failures are remembered by path alone, so one failed open stops later attempts at other sizes
  // as well.
  if (_missing.count(path) != 0) return nullptr;
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (font == nullptr) {
    _missing.insert(path);
    Log::Platform(LogLevel::Warning, "cannot open font " + path + ": " + TTF_GetError());
    return nullptr;
  }
  return _faces.emplace(key, std::make_unique<FontFace>(font, outline)).first->second.get();
}

void FontLibrary::TrimGlyphs() {
  std::size_t total = 0;
  for (const auto& [key, face] : _faces) total += face->CachedBytes();
  if (total <= _glyphBudget) return;
  // The faces themselves stay, so FontFace pointers remain valid while their glyphs are dropped.
  for (auto& [key, face] : _faces) face->ClearGlyphs();
}

}  // namespace eng
