#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"

namespace eng {

class FontFace;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

enum class FontStyle { Normal, Bold };

// 0 left, 0.5 centre, 1 right; 0 top, 0.5 middle, 1 bottom.
float HorizontalFactor(TextAnchor anchor);
float VerticalFactor(TextAnchor anchor);

// Everything that decides how a text looks, in output pixels.
struct TextSettings {
  std::string text;
  std::shared_ptr<const Font> font;
  int fontSize = 14;
  FontStyle style = FontStyle::Normal;
  Color32 color{255, 255, 255, 255};
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = false;
  // Multiplies the sizes of <size=N> tags (the canvas scale).
  float sizeScale = 1.0f;
  float lineSpacing = 1.0f;
  // Extra space after every character, in hundredths of the font size.
  float characterSpacing = 0.0f;
  int outlineWidth = 0;
  Color32 outlineColor{0, 0, 0, 255};
  // Lines wrap at spaces (or anywhere in a word longer than a line) past this width; 0: never.
  float wrapWidth = 0.0f;
  // Lines below this height are dropped (the first line always stays); 0: no limit.
  float maxHeight = 0.0f;

  // Identifies the drawn result: equal keys draw equal pixels.
  std::string Key() const;
};

struct PlacedGlyph {
  FontFace* face = nullptr;
  FontFace* outlineFace = nullptr;
  char32_t codepoint = 0;
  std::size_t index = 0;  // position among the text's characters (tags removed)
  int line = 0;
  float x = 0.0f;  // pen position from the line's left edge
  float advance = 0.0f;  // character spacing included
  float spacing = 0.0f;
  Color32 color;
};

struct TextLine {
  float top = 0.0f;
  float height = 0.0f;
  float baseline = 0.0f;  // from the line's top
  float width = 0.0f;     // without trailing spaces
  float offset = 0.0f;    // from the block's left edge, by the alignment
  std::size_t firstIndex = 0;
};

// Lines and glyph positions of a text: which face draws each character (by script: Hangul with
// the Hangul face, the rest with the Latin face, neutral characters following their neighbours),
// where lines break, how they align within the block.
struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  std::vector<TextLine> lines;
  float width = 0.0f;
  float height = 0.0f;
  std::size_t characterCount = 0;

  static TextLayout Build(const TextSettings& settings);
  // The pen x of the caret before character `index` (the end after the last), on its line.
  float CaretX(std::size_t index) const;
};

}  // namespace eng
