/*
 * Follows text from bytes to pixels: UTF-8 decoding, tag parsing into styled runs, layout into
 * glyphs and lines, and textures drawn on demand by a cache. The layout and render cases start
 * from Settings, which fills in the default font and a size, then change single fields before
 * calling TextLayout::Build or TextCache::Get. Layout widths are mostly compared with other
 * measured widths, so the tests do not depend on exact font metrics. Render cases read pixels back
 * and sort them by colour into fill and outline.
 */
#include <gtest/gtest.h>

#include "platform/gfx/FontLibrary.h"
#include "platform/gfx/OffscreenRenderer.h"
#include "platform/gfx/RichText.h"
#include "platform/gfx/TextCache.h"
#include "platform/gfx/Utf8.h"

namespace eng {
namespace {

// A malformed sequence becomes one U+FFFD as a whole, not one per byte: E0 80, C0 AF and ED A0 80
// each decode to a single replacement character.
TEST(Utf8Test, MalformedBytesBecomeReplacementCharacters) {
  struct Case {
    std::string bytes;
    std::u32string decoded;
  };
  // The stray-byte literal is split in two because a hex escape swallows all hex digits that
  // follow it, so a joined "\xFFb" would not mean FF and then b.
  const Case cases[] = {
      {"abc", U"abc"},
      {"\xED\x95\x9C", U"\uD55C"},                 // 한
      {"\xF0\x9F\x98\x80", U"\U0001F600"},         // four bytes
      {"a\xFF" "b", U"a\uFFFDb"},                  // stray byte
      {"\xE0\x80", U"\uFFFD"},                     // cut short
      {"\xC0\xAF", U"\uFFFD"},                     // overlong
      {"\xED\xA0\x80", U"\uFFFD"},                 // surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8::Decode(c.bytes), c.decoded) << c.bytes;
  // Lengths and cuts count code points, not bytes. The text has 2 * 3 + 3 = 9 bytes but 5 code
  // points, and cutting to 3 keeps 7 bytes without splitting a syllable.
  EXPECT_EQ(Utf8::Length("한글abc"), 5u);
  EXPECT_EQ(Utf8::Truncate("한글abc", 3), "한글a");
  EXPECT_EQ(Utf8::Encode(U"\uD55Cx"), "\xED\x95\x9Cx");
}

// A tag that is unknown, has a bad value or closes something that is not open stays in the text as
// typed. In "<b>x</color></b>" the b pair is consumed while the stray closer survives inside the
// run.
TEST(RichTextTest, ParsesOurTagsAndLeavesEverythingElseLiteral) {
  struct Case {
    const char* text;
    std::vector<std::u32string> runs;
  };
  const Case cases[] = {
      {"plain", {U"plain"}},
      {"a<b>b</b>c", {U"a", U"b", U"c"}},
      {"<color=#FF0000>red</color> rest", {U"red", U" rest"}},
      {"x<br>y", {U"x\ny"}},
      {"<i>kept</i>", {U"<i>kept</i>"}},
      {"<color=nonsense>x</color>", {U"<color=nonsense>x</color>"}},
      {"a</b>", {U"a</b>"}},
      {"<b>x</color></b>", {U"x</color>"}},
      {"1 < 2 > 0", {U"1 < 2 > 0"}},
      {"<size=abc>x", {U"<size=abc>x"}},
  };
  // Only the run texts are compared here; the styles are checked separately below.
  for (const Case& c : cases) {
    const auto runs = RichText::Parse(c.text);
    std::vector<std::u32string> texts;
    for (const auto& r : runs) texts.push_back(r.text);
    EXPECT_EQ(texts, c.runs) << c.text;
  }
  // Nested tags add up to one run carrying all three styles. The fourth pair of colour digits is
  // alpha, and hex 80 is 128.
  const auto styled = RichText::Parse("<color=#00FF0080><b><size=30>x</size></b></color>");
  // Fatal on a mismatch, because styled[0] below would read past the end of an empty result.
  ASSERT_EQ(styled.size(), 1u);
  EXPECT_EQ(styled[0].color->ToColor32(), Color32(0, 255, 0, 128));
  EXPECT_TRUE(styled[0].bold);
  EXPECT_EQ(styled[0].size, 30.0f);
}

// Fields not set here keep the TextSettings defaults. The spacing test relies on the default size
// of 24 for its expected width.
TextSettings Settings(std::string text, int size = 24) {
  TextSettings s;
  s.text = std::move(text);
  s.font = Font::Default();
  s.fontSize = size;
  return s;
}

// The text has five code points, so glyphs 0 to 4 are A, space, the syllable, space and 1. Faces
// are compared by pointer, which works because glyphs of one script share a face object.
TEST(TextLayoutTest, ChoosesTheFaceByScript) {
  const TextLayout layout = TextLayout::Build(Settings("A 한 1"));
  ASSERT_EQ(layout.glyphs.size(), 5u);
  FontFace* latin = layout.glyphs[0].face;
  FontFace* hangul = layout.glyphs[2].face;
  ASSERT_NE(latin, nullptr);
  EXPECT_NE(latin, hangul);
  EXPECT_TRUE(hangul->Provides(U'\uD55C'));
  EXPECT_EQ(layout.glyphs[1].face, latin) << "a space follows the text before it";
  EXPECT_EQ(layout.glyphs[4].face, hangul) << "digits follow the text before them";
}

TEST(TextLayoutTest, WrapsAtSpacesAndBreaksLongWords) {
  TextSettings s = Settings("aaa bbb ccc");
  const float one = TextLayout::Build(Settings("aaa")).width;
  // Room for 2.2 times "aaa" fits two words and the space between them but not a third. The second
  // line then starts at index 8, the first c, so the space at the break does not open the new
  // line.
  s.wrapWidth = one * 2.2f;
  TextLayout layout = TextLayout::Build(s);
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_EQ(layout.lines[1].firstIndex, 8u);

  // With no space to break at, the word has to be split by width. The room is three letters wide,
  // so ten letters need several lines, and the 0.01 absorbs float rounding.
  s.text = "aaaaaaaaaa";
  s.wrapWidth = one;
  layout = TextLayout::Build(s);
  EXPECT_GE(layout.lines.size(), 3u);
  for (const auto& line : layout.lines) EXPECT_LE(line.width, one + 0.01f);

  // The empty line between the two newlines counts, which makes three lines.
  s.text = "x\n\ny";
  s.wrapWidth = 0;
  EXPECT_EQ(TextLayout::Build(s).lines.size(), 3u);

  // One pixel is less than the height of a line at size 24, so the other two lines are dropped.
  s.maxHeight = 1.0f;
  EXPECT_EQ(TextLayout::Build(s).lines.size(), 1u) << "the first line stays even when it does not fit";
}

TEST(TextLayoutTest, AlignsLinesAndAddsCharacterSpacing) {
  TextSettings s = Settings("wide line\nx");
  s.alignment = TextAnchor::UpperRight;
  const TextLayout right = TextLayout::Build(s);
  // A line's offset is where it starts inside the layout width, so a right-aligned line ends at
  // that width and a centred one has half the free room before it.
  EXPECT_NEAR(right.lines[1].offset + right.lines[1].width, right.width, 1.0f);
  s.alignment = TextAnchor::UpperCenter;
  const TextLayout center = TextLayout::Build(s);
  EXPECT_NEAR(center.lines[1].offset, (center.width - center.lines[1].width) / 2, 1.0f);

  TextSettings spaced = Settings("abcd");
  const float plain = TextLayout::Build(spaced).width;
  spaced.characterSpacing = 50;  // half the font size per character
  // Spacing goes between characters, not after the last one: four letters have three gaps of 24 *
  // 50 / 100 = 12, so 36 in all. A fourth gap would give 48 and fail.
  EXPECT_NEAR(TextLayout::Build(spaced).width, plain + 3 * 12, 1.0f);
}

// Caret index n stands before glyph n, and the index equal to the glyph count is the end of the
// text. Index 0 is valid for empty text too.
TEST(TextLayoutTest, CaretPositionsFollowTheGlyphs) {
  const TextLayout layout = TextLayout::Build(Settings("ab"));
  EXPECT_EQ(layout.CaretX(0), 0.0f);
  EXPECT_GT(layout.CaretX(1), 0.0f);
  EXPECT_NEAR(layout.CaretX(2), layout.width, 1.0f);
  EXPECT_EQ(TextLayout::Build(Settings("")).CaretX(0), 0.0f);
}

// Finds the colours along the middle row of a rendered text.
struct Ink {
  // Numbers of pixels that matched each colour exactly.
  int fill = 0;
  int outline = 0;
};

// Scans the whole image and counts exact matches. Smoothed edge pixels are a blend of two colours,
// so they match neither and leave both counts alone.
Ink Count(const Bitmap& image, Color32 fill, Color32 outline) {
  Ink ink;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const Color32 p = image.GetPixel(x, y);
      if (p.a < 250) continue;
      if (p == fill) ++ink.fill;
      if (p == outline) ++ink.outline;
    }
  }
  return ink;
}

TEST(TextRenderTest, KoreanAndEnglishDrawWithOutlines) {
  struct Case {
    const char* text;
  };
  for (const char* text : {"한글 텍스트", "English text"}) {
    SCOPED_TRACE(text);
    TextSettings s = Settings(text, 32);
    s.color = Color32(255, 255, 255, 255);
    s.outlineWidth = 2;
    s.outlineColor = Color32(0, 0, 0, 255);
    TextCache cache;
    const auto rendered = cache.Get(s);
    ASSERT_TRUE(rendered->texture);
    const Ink ink = Count(rendered->texture->Pixels(), s.color, s.outlineColor);
    EXPECT_GT(ink.fill, 100);
    EXPECT_GT(ink.outline, 100);

    // Drawn on a grey background: white strokes, black around them, grey elsewhere.
    OffscreenRenderer renderer(rendered->texture->Width() + 20, rendered->texture->Height() + 20);
    renderer.BeginFrame(Color(0.5f, 0.5f, 0.5f, 1.0f));
    // Drawn at the texture's own size and tinted white, so texels map one to one onto pixels and
    // keep their colours, which the exact match in Count needs.
    renderer.DrawRect(rendered->texture.get(), 10, 10, static_cast<float>(rendered->texture->Width()),
                      static_cast<float>(rendered->texture->Height()), Color32(255, 255, 255, 255));
    const Bitmap frame = renderer.ReadPixels();
    const Ink drawn = Count(frame, Color32(255, 255, 255, 255), Color32(0, 0, 0, 255));
    EXPECT_GT(drawn.fill, 100);
    EXPECT_GT(drawn.outline, 100);
    // Pixel (2, 2) lies in the 10-pixel margin around the text, so it shows the clear colour: 0.5
    // * 255 = 127.5, rounded to 128.
    EXPECT_EQ(frame.GetPixel(2, 2), Color32(128, 128, 128, 255));
  }
}

TEST(TextRenderTest, HangulIsNotDrawnAsMissingGlyphBoxes) {
  // The Latin face has no Hangul: drawing with it would give the same box for every syllable.
  TextCache cache;
  // These two are the first and last syllables of the Unicode Hangul block, so both ends of the
  // range are covered.
  const auto a = cache.Get(Settings("가", 32));
  const auto b = cache.Get(Settings("힣", 32));
  ASSERT_TRUE(a->texture && b->texture);
  EXPECT_FALSE(a->texture->Pixels() == b->texture->Pixels());
}

TEST(TextRenderTest, OutlineSurroundsTheGlyphEvenly) {
  // A lone vertical stroke is crossed once by the middle row, which gives one white run with red
  // on both sides. The fill colour is left at its default, and the scan below relies on that being
  // white.
  TextSettings s = Settings("l", 40);
  s.outlineWidth = 3;
  s.outlineColor = Color32(255, 0, 0, 255);
  TextCache cache;
  const Bitmap& image = cache.Get(s)->texture->Pixels();
  // Along the middle row: red, white, red with the red runs of equal width (within a pixel).
  const int y = image.Height() / 2;
  int firstRed = -1, firstWhite = -1, lastWhite = -1, lastRed = -1;
  for (int x = 0; x < image.Width(); ++x) {
    const Color32 p = image.GetPixel(x, y);
    if (p.a < 128) continue;
    // Green tells the two colours apart. Blends with green between 100 and 200 fall in neither
    // group, so a soft edge does not count as outline or fill.
    if (p.r > 200 && p.g < 100) {
      if (firstRed < 0) firstRed = x;
      lastRed = x;
    }
    if (p.r > 200 && p.g > 200) {
      if (firstWhite < 0) firstWhite = x;
      lastWhite = x;
    }
  }
  // The positions start at -1 for "not found", so both colours must be present before their
  // differences mean anything.
  ASSERT_GE(firstWhite, 0);
  ASSERT_GE(firstRed, 0);
  // With red at 2..4, white at 5..8 and red at 9..11, both differences are 3. The second check
  // accepts 2, since a faint outer pixel below alpha 128 is skipped.
  EXPECT_NEAR(firstWhite - firstRed, lastRed - lastWhite, 1);
  EXPECT_GE(firstWhite - firstRed, 2);
}

// With room for two entries, adding b and c pushes a out. The test still holds the first result,
// so its address cannot be reused and the later inequality really means a new object.
TEST(TextCacheTest, SharesEqualTextsAndEvictsTheOldest) {
  TextCache cache(2);
  const auto a = cache.Get(Settings("a"));
  EXPECT_EQ(cache.Get(Settings("a")), a);
  cache.Get(Settings("b"));
  cache.Get(Settings("c"));
  EXPECT_EQ(cache.Size(), 2u);
  EXPECT_NE(cache.Get(Settings("a")), a) << "evicted, drawn again";
  EXPECT_FALSE(cache.Get(Settings("   "))->texture) << "no ink, no texture";
}

// Missing files do not throw: the layout has no glyphs, and the cache still returns a result, but
// one with a null texture.
TEST(FontLibraryTest, AMissingFontFileGivesNoFaceAndTextDrawsNothing) {
  TextSettings s = Settings("abc");
  s.font = std::make_shared<const Font>("Broken", FontFaces{"/nonexistent.ttf", "", "/nonexistent2.ttf", ""});
  const TextLayout layout = TextLayout::Build(s);
  EXPECT_TRUE(layout.glyphs.empty());
  TextCache cache;
  EXPECT_FALSE(cache.Get(s)->texture);
}

}  // namespace
}  // namespace eng
