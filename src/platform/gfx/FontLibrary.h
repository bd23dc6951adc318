#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace eng {

// One rendered glyph: coverage (0..255) trimmed to its ink, placed relative to the pen position
// on the baseline (x to the right, y downwards to the bitmap's top row).
struct Glyph {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  int advance = 0;
  std::vector<std::uint8_t> coverage;
};

// A face at one pixel size (and outline thickness), with its glyph cache.
class FontFace {
 public:
  FontFace(TTF_Font* font, int outline);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  int Ascent() const { return _ascent; }
  int LineSkip() const { return _lineSkip; }
  int Outline() const { return _outline; }
  bool Provides(char32_t cp) const;
  // Advance without rendering; the kerning pair with `previous` (0: none) is added.
  int Advance(char32_t cp, char32_t previous);
  const Glyph& GetGlyph(char32_t cp);
  std::size_t CachedBytes() const { return _bytes; }
  void ClearGlyphs();

 private:
  TTF_Font* _font;
  int _outline;
  int _ascent;
  int _lineSkip;
  std::unordered_map<char32_t, Glyph> _glyphs;
  std::unordered_map<char32_t, int> _advances;
  std::size_t _bytes = 0;
};

// Opened font files by size, shared by every text. Main thread only. A file that cannot be opened
// is reported once on the platform log and gives no face.
class FontLibrary {
 public:
  static FontLibrary& Instance();

  // Size is clamped to 1..512 pixels; outline to 0..32.
  FontFace* Face(const std::string& path, int pixelSize, int outline = 0);
  // Bounds the glyph caches: past this many bytes every cache is emptied.
  void SetGlyphBudget(std::size_t bytes) { _glyphBudget = bytes; }
  void TrimGlyphs();

 private:
  FontLibrary();
  ~FontLibrary();

  std::map<std::tuple<std::string, int, int>, std::unique_ptr<FontFace>> _faces;
  std::set<std::string> _missing;
  std::size_t _glyphBudget = 64u << 20;
  bool _ready = false;
};

}  // namespace eng
