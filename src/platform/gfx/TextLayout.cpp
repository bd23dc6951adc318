/*
 * Turns a text and its settings into lines and pen positions. Build works in passes over one glyph
 * per character: parse the tags, settle scripts, pick faces and advances, break lines, place and
 * align them. Each pass reads what the one before it stored, so their order is fixed. CaretX reads
 * the finished layout and relies on a glyph's place in the list being its character's index.
 */
#include "platform/gfx/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/FontLibrary.h"
#include "platform/gfx/RichText.h"

namespace eng {

namespace {

enum class Script { Neutral, Latin, Hangul };

// Chinese ideographs, CJK punctuation and full-width forms go to the Hangul face too. What neither
// the ranges nor the ASCII rule catch counts as Latin, such as é or an ellipsis.
Script ScriptOf(char32_t cp) {
  if ((cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0x3130 && cp <= 0x318F) ||
      (cp >= 0xA960 && cp <= 0xA97F) || (cp >= 0xAC00 && cp <= 0xD7FF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
      (cp >= 0x4E00 && cp <= 0x9FFF)) {
    return Script::Hangul;
  }
  // ASCII spaces, digits and punctuation take the face of the text around them.
  if (cp < 0x80 && !((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z'))) return Script::Neutral;
  return Script::Latin;
}

bool IsSpace(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

struct Char {
  char32_t cp;
  Color32 color;
  bool bold;
  int size;
  Script script;
};

}  // namespace

float HorizontalFactor(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter: return 0.5f;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
  }
}

float VerticalFactor(TextAnchor a) {
  switch (a) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight: return 0.5f;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
  }
}

// Numbers and colours go in as raw bytes. The zero after the text keeps "ab" with font "c" apart
// from "a" with font "bc". A new setting that changes the pixels has to be added here, or two
// looks would share a key.
std::string TextSettings::Key() const {
  std::string key = text;
  key.push_back('\0');
  key += font ? font->Name() : std::string();
  key.push_back('\0');
  const float numbers[] = {static_cast<float>(fontSize), static_cast<float>(style), static_cast<float>(alignment),
                           richText ? 1.0f : 0.0f, sizeScale, lineSpacing, characterSpacing,
                           static_cast<float>(outlineWidth), wrapWidth, maxHeight};
  key.append(reinterpret_cast<const char*>(numbers), sizeof(numbers));
  const Color32 colors[] = {color, outlineColor};
  key.append(reinterpret_cast<const char*>(colors), sizeof(colors));
  return key;
}

TextLayout TextLayout::Build(const TextSettings& s) {
  TextLayout layout;
  if (!s.font) return layout;
  const FontFaces& files = s.font->Faces();
  FontLibrary& library = FontLibrary::Instance();
  const int baseSize = std::clamp(s.fontSize, 1, 512);

  std::vector<Char> chars;
  const std::vector<TextRun> runs = s.richText ? RichText::Parse(s.text) : RichText::Plain(s.text);
  for (const TextRun& run : runs) {
    const Color32 color = run.color ? run.color->ToColor32() : s.color;
    const bool bold = run.bold || s.style == FontStyle::Bold;
    // A tag size of 20 at a scale of 1.5 gives 30 pixels; fontSize itself is not scaled.
    const int size = run.size ? std::clamp(static_cast<int>(std::lround(*run.size * s.sizeScale)), 1, 512) : baseSize;
    for (char32_t cp : run.text) {
      if (cp == '\r') continue;
      chars.push_back({cp, color, bold, size, ScriptOf(cp)});
    }
  }
  // Neutral characters take the script before them, or after them at the start.
  Script last = Script::Neutral;
  // After this pass only neutrals ahead of the first Hangul or Latin character are open: in "1가a2"
  // the 2 becomes Latin and the 1 stays neutral.
  for (Char& c : chars) {
    if (c.script == Script::Neutral) c.script = last;
    else last = c.script;
  }
  // Walking back from the end settles those: the 1 takes Hangul from 가. Starting with Latin gives
  // a text of digits alone the Latin face.
  last = Script::Latin;
  for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
    if (it->script == Script::Neutral) it->script = last;
    else last = it->script;
  }

  // Looks up the file by script and weight. When the bold face cannot be had the regular one is
  // tried, so null means both failed.
  const auto faceFor = [&](const Char& c, int outline) -> FontFace* {
    const bool hangul = c.script == Script::Hangul;
    const std::string& path = hangul ? (c.bold ? files.hangulBold : files.hangul) : (c.bold ? files.latinBold : files.latin);
    FontFace* face = library.Face(path, c.size, outline);
    if (face == nullptr && c.bold) face = library.Face(hangul ? files.hangul : files.latin, c.size, outline);
    return face;
  };
  const auto otherFace = [&](const Char& c, int outline) -> FontFace* {
    Char flipped = c;
    flipped.script = c.script == Script::Hangul ? Script::Latin : Script::Hangul;
    return faceFor(flipped, outline);
  };

  const int outline = std::clamp(s.outlineWidth, 0, 32);
  // Serves characters without a face of their own and gives empty lines their height. Without it
  // nothing can be measured, so the layout stays empty.
  FontFace* baseFace = faceFor(Char{' ', s.color, s.style == FontStyle::Bold, baseSize, Script::Latin}, 0);
  if (baseFace == nullptr) return layout;

  // Shape: faces and advances.
  layout.glyphs.reserve(chars.size());
  FontFace* previousFace = nullptr;
  char32_t previous = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const Char& c = chars[i];
    PlacedGlyph g;
    g.codepoint = c.cp;
    g.index = i;
    g.color = c.color;
    // A '\n' keeps its glyph so that indices still match, but has no face and no advance.
    if (c.cp != '\n') {
      g.face = faceFor(c, 0);
      // The other script's face is used only when it provides a character the first one lacks. If
      // neither does, the first is kept.
      bool useOther = g.face == nullptr || !g.face->Provides(c.cp);
      if (useOther) {
        FontFace* other = otherFace(c, 0);
        if (other != nullptr && other->Provides(c.cp)) {
          g.face = other;
        } else {
          useOther = false;
        }
      }
      if (g.face == nullptr) g.face = baseFace;
      if (outline > 0) {
        Char forOutline = c;
        // The outline follows the fill to the other script's face, or the two shapes would not
        // match.
        if (useOther) forOutline.script = c.script == Script::Hangul ? Script::Latin : Script::Hangul;
        g.outlineFace = faceFor(forOutline, outline);
      }
      g.spacing = s.characterSpacing * 0.01f * static_cast<float>(c.size);
      g.advance = static_cast<float>(g.face->Advance(c.cp, g.face == previousFace ? previous : 0)) + g.spacing;
      previousFace = g.face;
      previous = c.cp;
    } else {
      previousFace = nullptr;
      previous = 0;
    }
    layout.glyphs.push_back(g);
  }
  layout.characterCount = chars.size();

  // Break lines: greedy, at spaces, a word longer than the line anywhere.
  std::vector<std::pair<std::size_t, std::size_t>> ranges;  // [first, end) per line, '\n' excluded
  {
    std::size_t start = 0;
    float width = 0.0f;
    std::size_t breakAt = 0;  // first index after the last space, 0: none in this line
    for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
      PlacedGlyph& g = layout.glyphs[i];
      if (g.codepoint == '\n') {
        ranges.emplace_back(start, i);
        start = i + 1;
        width = 0.0f;
        breakAt = 0;
        continue;
      }
      const bool space = IsSpace(g.codepoint);
      // A space never triggers a break; it hangs past the edge. With wrapWidth 50 and 10 per
      // character, "abc def" overflows at e (50 + 10): the break goes back to index 4, after the
      // space, and the new line starts with the width of d, 10. The 0.01 keeps rounding in the
      // sums from splitting a line that just fits.
      if (s.wrapWidth > 0.0f && !space && i > start && width + g.advance > s.wrapWidth + 0.01f) {
        const std::size_t end = breakAt > start ? breakAt : i;
        ranges.emplace_back(start, end);
        start = end;
        width = 0.0f;
        for (std::size_t k = start; k < i; ++k) width += layout.glyphs[k].advance;
        breakAt = 0;
      }
      width += g.advance;
      if (space) breakAt = i + 1;
    }
    // Also runs for an empty text and after a final '\n', so there is at least one range, and a
    // trailing '\n' opens an empty one.
    ranges.emplace_back(start, layout.glyphs.size());
  }

  float top = 0.0f;
  for (std::size_t li = 0; li < ranges.size(); ++li) {
    const auto [first, end] = ranges[li];
    TextLine line;
    line.top = top;
    line.firstIndex = first;
    int ascent = 0;
    int skip = 0;
    for (std::size_t i = first; i < end; ++i) {
      const PlacedGlyph& g = layout.glyphs[i];
      if (g.face == nullptr) continue;
      ascent = std::max(ascent, g.face->Ascent());
      skip = std::max(skip, g.face->LineSkip());
    }
    if (skip == 0) {
      ascent = baseFace->Ascent();
      skip = baseFace->LineSkip();
    }
    line.baseline = static_cast<float>(ascent);
    line.height = static_cast<float>(skip) * s.lineSpacing;
    if (s.maxHeight > 0.0f && li > 0 && top + line.height > s.maxHeight + 0.5f) break;
    float x = 0.0f;
    float inked = 0.0f;
    for (std::size_t i = first; i < end; ++i) {
      PlacedGlyph& g = layout.glyphs[i];
      g.line = static_cast<int>(layout.lines.size());
      g.x = x;
      x += g.advance;
      // Spacing goes between characters, not after the last one.
      if (!IsSpace(g.codepoint)) inked = x - g.spacing;
    }
    // A '\n' that ends this line sits at its end, for the caret.
    if (end < layout.glyphs.size() && layout.glyphs[end].codepoint == '\n') {
      layout.glyphs[end].line = static_cast<int>(layout.lines.size());
      layout.glyphs[end].x = x;
    }
    line.width = inked;
    layout.width = std::max(layout.width, inked);
    layout.lines.push_back(line);
    top += line.height;
  }
  layout.height = top;
  // Glyphs of dropped lines go.
  const std::size_t keptEnd =
      ranges.size() > layout.lines.size() ? ranges[layout.lines.size()].first : layout.glyphs.size();
  if (keptEnd < layout.glyphs.size()) layout.glyphs.resize(keptEnd);
  const float h = HorizontalFactor(s.alignment);
  // Lines align within the widest one, not within wrapWidth. Rounding down keeps the offset a
  // whole pixel: a line of 61 in a block of 100 gets 19 when centred.
  for (TextLine& line : layout.lines) line.offset = std::floor((layout.width - line.width) * h);
  return layout;
}

// Build stores one glyph per character, so index finds its glyph directly. Past the kept glyphs
// the last one decides.
float TextLayout::CaretX(std::size_t index) const {
  if (glyphs.empty()) return lines.empty() ? 0.0f : lines.front().offset;
  if (index < glyphs.size()) return lines[glyphs[index].line].offset + glyphs[index].x;
  const PlacedGlyph& g = glyphs.back();
  if (g.codepoint == '\n') return lines.back().offset;
  return lines[g.line].offset + g.x + g.advance;
}

}  // namespace eng
