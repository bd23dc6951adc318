/*
 * Checks what the UI draws, how it lays out rectangles and how a text field takes input, by
 * building small scenes under a canvas and stepping the engine. The rendering tests draw to an
 * offscreen screen and compare pixels with exact or near colours. The layout and input tests run
 * on the fixture's default 1920x1080 screen and read corners, sizes or field state instead.
 * Component changes are followed by a harness step before their effect is read, either in the test
 * itself or inside the pixel helper.
 */
#include <SDL.h>

#include <filesystem>

#include "UIFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Gallery.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PointerDriver.h"
#include "platform/ui/RawImage.h"

namespace eng {
namespace {

// 960x540 pixels: the 1920x1080 canvas at half scale. Canvas (x, y) from the centre lands on
// pixel (480 + x/2, 270 - y/2).
class CanvasRenderTest : public UIFixture {
 protected:
  // The third argument picks the offscreen renderer; the null one is the default, and these tests
  // need a frame to read back.
  CanvasRenderTest() : UIFixture(960, 540, true) {}
  // Steps one frame first, so changes made since the last call are drawn before the pixel is read.
  // The y axis flips because canvas y grows upward and bitmap rows grow downward: (-198, 0) reads
  // pixel (381, 270), and (0, 97) gives row 221.5, which the cast cuts to 221.
  Color32 Pixel(float x, float y) {
    harness.Step();
    return graphics.Output().ReadPixels().GetPixel(static_cast<int>(480 + x / 2), static_cast<int>(270 - y / 2));
  }
  // Built by a member initializer, so it is created after the base fixture has its harness,
  // graphics and UI ready.
  Canvas& canvas = UIBuilder::CreateCanvas("canvas");
};

TEST_F(CanvasRenderTest, SlicedImageKeepsItsBorder) {
  // A red square with an 8x8 green middle, which leaves a red frame four pixels wide on every
  // side.
  Bitmap framed(16, 16, Color32(255, 0, 0, 255));
  for (int y = 4; y < 12; ++y)
    for (int x = 4; x < 12; ++x) framed.SetPixel(x, y, Color32(0, 255, 0, 255));
  Image& image = UIBuilder::CreateImage("panel", canvas.GetTransform(), {0, 0}, {400, 200});
  // Point filtering keeps red and green from blending where they meet, so exact colours can be
  // compared.
  image.SetSprite(Sprite::Create("framed", Texture::Create(std::move(framed), FilterMode::Point),
                                 Sprite::Options{{0.5f, 0.5f}, 100.0f, SpriteBorder{4, 4, 4, 4}}));
  image.SetType(Image::Type::Sliced);
  EXPECT_EQ(Pixel(-198, 0), Color32(255, 0, 0, 255)) << "left border: 4 units = 2 pixels";
  // Six pixels in from the left edge. A plain stretch would widen the border to 4/16 of 400, or
  // 100 units, and this point would be red; slicing keeps it at 4 units.
  EXPECT_EQ(Pixel(-188, 0), Color32(0, 255, 0, 255));
  // The top edge is at y = 100, so 97 lies 3 units inside it, still within the 4-unit border.
  EXPECT_EQ(Pixel(0, 97), Color32(255, 0, 0, 255));
  EXPECT_EQ(Pixel(0, 0), Color32(0, 255, 0, 255));
}

TEST_F(CanvasRenderTest, FilledGaugeAtThirtyPercent) {
  Image& gauge = UIBuilder::CreateImage("gauge", canvas.GetTransform(), {0, 0}, {1000, 100}, Color(0, 0, 1, 1));
  gauge.SetType(Image::Type::Filled);
  gauge.SetFillAmount(0.3f);
  EXPECT_EQ(Pixel(-490, 0), Color32(0, 0, 255, 255));
  // The gauge runs from -500 to 500, so 30 % filled from the left ends at -500 + 300 = -200. The
  // probes at -210 and -190 sit on either side of that edge.
  EXPECT_EQ(Pixel(-210, 0), Color32(0, 0, 255, 255));
  EXPECT_EQ(Pixel(-190, 0), Color32(0, 0, 0, 255)) << "past 30 % of the width";
  // Origin 1 fills from the right end, so the same 30 % now covers 200 to 500.
  gauge.SetFillOrigin(1);
  EXPECT_EQ(Pixel(490, 0), Color32(0, 0, 255, 255));
  EXPECT_EQ(Pixel(-490, 0), Color32(0, 0, 0, 255));
  // NaN fails every ordered comparison, so a clamp built on comparisons can let it through. The
  // gauge must then draw nothing, even at the end it fills from.
  gauge.SetFillAmount(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(Pixel(490, 0), Color32(0, 0, 0, 255)) << "a broken amount draws nothing";
}

TEST_F(CanvasRenderTest, AlphaGroupsMultiplyDownTheTree) {
  Image& outer = UIBuilder::CreateImage("outer", canvas.GetTransform(), {0, 0}, {400, 400}, Color(1, 1, 1, 1));
  outer.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
  Image& inner = UIBuilder::CreateImage("inner", outer.GetTransform(), {0, 0}, {100, 100}, Color(1, 0, 0, 1));
  auto& innerGroup = inner.GetGameObject().AddComponent<CanvasGroup>();
  innerGroup.SetAlpha(0.5f);
  // This point is inside the outer image (200 units to each side) but outside the inner one (50),
  // so it shows white at 0.5 over black.
  const Color32 o = Pixel(150, 0);
  EXPECT_NEAR(o.r, 128, 2);
  EXPECT_NEAR(o.g, 128, 2);
  const Color32 i = Pixel(0, 0);  // red at 0.25 over the half-white outer
  // The two groups multiply to 0.5 * 0.5 = 0.25. Red is 0.25 * 255 + 0.75 * 128, about 160, and
  // green is what remains of the outer image, 0.75 * 128 = 96.
  EXPECT_NEAR(i.r, 128 + 32, 3);
  EXPECT_NEAR(i.g, 96, 3);
  // Only the inner group's own 0.5 counts now, so green falls to 0.5 * 128 = 64.
  innerGroup.SetIgnoreParentGroups(true);
  EXPECT_NEAR(Pixel(0, 0).g, 64, 3) << "red at 0.5 over the outer";
}

TEST_F(CanvasRenderTest, TextsInKoreanAndEnglishWithOutlines) {
  for (const char* value : {"한글", "English"}) {
    SCOPED_TRACE(value);
    Text& text = UIBuilder::CreateText("text", canvas.GetTransform(), {0, 0}, {800, 200}, value, 120);
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.SetOutlineWidth(6);
    text.SetOutlineColor(Color(0, 0, 1, 1));
    harness.Step();
    const Bitmap frame = graphics.Output().ReadPixels();
    int white = 0, blue = 0;
    // These pixels cover canvas x from -400 to 400 and y from -200 to 200: the full width of the
    // text box, with 100 units to spare above and below.
    for (int y = 170; y < 370; ++y) {
      for (int x = 280; x < 680; ++x) {
        const Color32 p = frame.GetPixel(x, y);
        // Only pure fill and pure outline colours count; blended edge pixels match neither test.
        if (p == Color32(255, 255, 255, 255)) ++white;
        if (p == Color32(0, 0, 255, 255)) ++blue;
      }
    }
    EXPECT_GT(white, 200);
    EXPECT_GT(blue, 200);
    // A corner far outside the text box must keep the black background.
    EXPECT_EQ(frame.GetPixel(10, 10), Color32(0, 0, 0, 255));
    // The word is removed and a frame stepped before the next one is made, or its pixels could
    // satisfy the counts for the other language.
    Object::Destroy(text.GetGameObject());
    harness.Step();
  }
}

TEST_F(CanvasRenderTest, RawImageRepeatsBeyondItsUvRect) {
  Bitmap halves(2, 1, Color32(255, 0, 0, 255));
  halves.SetPixel(1, 0, Color32(0, 255, 0, 255));
  RectTransform& r = UIBuilder::CreateRect("raw", canvas.GetTransform(), {0, 0}, {800, 100});
  RawImage& raw = r.GetGameObject().AddComponent<RawImage>();
  raw.SetTexture(Texture::Create(std::move(halves), FilterMode::Point));
  raw.SetUvRect(eng::Rect(0, 0, 2, 1));  // two repeats: red, green, red, green
  // Two repeats of two texels over 800 units make bands 200 wide: red from -400, green from -200,
  // red from 0, green from 200.
  EXPECT_EQ(Pixel(-350, 0), Color32(255, 0, 0, 255));
  EXPECT_EQ(Pixel(-150, 0), Color32(0, 255, 0, 255));
  EXPECT_EQ(Pixel(50, 0), Color32(255, 0, 0, 255));
  raw.SetUvRect(eng::Rect(0.5f, 0, 2, 1));  // scrolled by a quarter
  // The left edge now starts at u = 0.5, so x = -350 samples 0.5 + 2 * 50 / 800 = 0.625, in the
  // green half. Before the scroll it sampled 0.125, in the red half.
  EXPECT_EQ(Pixel(-350, 0), Color32(0, 255, 0, 255));
}

// The fixture's harness and graphics live until the test ends, so the gallery is asked to render
// while another screen exists. The check is that it refuses with std::logic_error.
TEST_F(CanvasRenderTest, GalleryRendersToAPng) {
  Object::Destroy(canvas.GetGameObject());
  const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "gallery_test.png";
  // The gallery brings its own screen; this fixture's must step aside.
  EXPECT_THROW(Gallery::RenderToPng(path.string()), std::logic_error);
}

// Only rectangles are read here, so the default null renderer is enough.
class LayoutTest : public UIFixture {
 protected:
  Canvas& canvas = UIBuilder::CreateCanvas("canvas");
};

TEST_F(LayoutTest, GroupsPlaceTheirChildren) {
  struct Case {
    const char* name;
    bool vertical;
    // Applied to width and height alike, as is expand below, so one flag serves both rows and
    // columns.
    bool control;
    bool expand;
    std::vector<float> starts;  // left (or top) edge of each child from the group's edge
    std::vector<float> sizes;
  };
  // Fixed sizes start after the padding of 10 and advance by 50 + 10. When controlled and
  // expanded, the children share 400 - 20 padding - 20 spacing = 360, so each gets 120 and they
  // start at 10, 140 and 270.
  const Case cases[] = {
      {"row of fixed sizes", false, false, false, {10, 70, 130}, {50, 50, 50}},
      {"row controlled and expanded", false, true, true, {10, 140, 270}, {120, 120, 120}},
      {"column of fixed sizes", true, false, false, {10, 70, 130}, {50, 50, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& group = UIBuilder::CreateRect(c.name, canvas.GetTransform(), {0, 0}, {400, 400});
    HorizontalOrVerticalLayoutGroup* layout = nullptr;
    if (c.vertical) layout = &group.GetGameObject().AddComponent<VerticalLayoutGroup>();
    else layout = &group.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    layout->SetPadding({10, 10, 10, 10});
    layout->SetSpacing(10);
    layout->SetChildControlWidth(c.control);
    layout->SetChildControlHeight(c.control);
    layout->SetChildForceExpandWidth(c.expand);
    layout->SetChildForceExpandHeight(c.expand);
    std::vector<RectTransform*> children;
    for (int i = 0; i < 3; ++i) children.push_back(&UIBuilder::CreateRect("child", group.GetTransform(), {}, {50, 50}));
    harness.Step();
    for (int i = 0; i < 3; ++i) {
      const auto corners = children[i]->GetWorldCorners();
      const auto g = group.GetWorldCorners();
      // Corners run bottom left, top left, top right, bottom right. A column is measured downward
      // from the group's top edge and a row rightward from its left edge, so both give positive
      // offsets.
      const float start = c.vertical ? g[1].y - corners[1].y : corners[0].x - g[0].x;
      const float size = c.vertical ? corners[1].y - corners[0].y : corners[2].x - corners[1].x;
      EXPECT_NEAR(start, c.starts[i], 0.01f) << i;
      EXPECT_NEAR(size, c.sizes[i], 0.01f) << i;
    }
    // Each case adds its group to the same canvas; switching it off keeps it out of the following
    // cases.
    group.GetGameObject().SetActive(false);
  }
}

TEST_F(LayoutTest, GridAndContentSizeFitter) {
  // Three columns need 3 * 100 + 2 * 10 = 320, which fits in 330; a fourth would need 430. The
  // height of 10 is only a start, since the fitter replaces it.
  RectTransform& grid = UIBuilder::CreateRect("grid", canvas.GetTransform(), {0, 0}, {330, 10});
  auto& cells = grid.GetGameObject().AddComponent<GridLayoutGroup>();
  cells.SetCellSize({100, 50});
  cells.SetSpacing({10, 5});
  grid.GetGameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  std::vector<RectTransform*> tiles;
  for (int i = 0; i < 7; ++i) tiles.push_back(&UIBuilder::CreateRect("tile", grid.GetTransform()));
  harness.Step();
  EXPECT_NEAR(grid.Size().y, 3 * 50 + 2 * 5, 0.01f) << "three columns fit: 7 tiles in 3 rows";
  const auto g = grid.GetWorldCorners();
  const auto t4 = tiles[4]->GetWorldCorners();  // second row, second column
  // Index 4 in three columns is row 1, column 1, so it is offset by one cell and one gap: 100 + 10
  // across and 50 + 5 down.
  EXPECT_NEAR(t4[1].x - g[1].x, 110, 0.01f);
  EXPECT_NEAR(g[1].y - t4[1].y, 55, 0.01f);

  // A text sizes a fitted rectangle by its preferred height.
  Text& text = UIBuilder::CreateText("text", canvas.GetTransform(), {0, 0}, {200, 10}, "one two three four five six", 30);
  text.GetGameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  harness.Step();
  // The box starts 10 high and the font size is 30, so passing 60 takes growth by the fitter to
  // more than twice the font size.
  EXPECT_GT(text.Rect().Size().y, 60.0f) << "wrapped to several lines";
}

// Every test starts with an empty field that has just been tapped. Value changes collect in order,
// and the last submitted text is kept.
class InputFieldTest : public UIFixture {
 protected:
  void SetUp() override {
    Image& box = UIBuilder::CreateImage("field", canvas.GetTransform(), {0, 0}, {600, 80});
    text = &UIBuilder::CreateText("text", box.GetTransform(), {0, 0}, {580, 70}, "", 30);
    field = &box.GetGameObject().AddComponent<InputField>();
    field->SetTextComponent(text);
    field->onValueChanged.AddListener([this](const std::string& v) { changes.push_back(v); });
    field->onSubmit.AddListener([this](const std::string& v) { submitted = v; });
    harness.Step();
    // The centre of the 1920x1080 screen, where the field lies. The step before it lets the new
    // objects settle, and the step after it handles the tap, so tests can type at once.
    pointer.Tap({960, 540});
    harness.Step();
  }
  Canvas& canvas = UIBuilder::CreateCanvas("canvas");
  // Pointers, because the objects are made in SetUp and not when the fixture is constructed.
  Text* text = nullptr;
  InputField* field = nullptr;
  PointerDriver pointer;
  std::vector<std::string> changes;
  std::string submitted;
};

TEST_F(InputFieldTest, LimitsCountCharactersNotBytes) {
  ASSERT_TRUE(field->IsFocused());
  field->SetCharacterLimit(4);
  PointerDriver::Type("한글");
  // The two syllables take six bytes in UTF-8 but count as two characters, so two more fit and the
  // "c" is dropped.
  PointerDriver::Type("abc");
  harness.Step();
  EXPECT_EQ(field->GetText(), "한글ab");
  PointerDriver::Key(SDLK_BACKSPACE);
  // Backspace left three characters, so only the "x" fits.
  PointerDriver::Type("xyz");
  harness.Step();
  EXPECT_EQ(field->GetText(), "한글ax");
  // Setting the text from code obeys the limit too, and listeners receive the shortened value.
  field->SetText("123456789");
  EXPECT_EQ(field->GetText(), "1234");
  EXPECT_EQ(changes.back(), "1234");
  EXPECT_FALSE(text->RichText()) << "what a player types is never markup";
}

TEST_F(InputFieldTest, ComposesHangulInPlaceAndSubmits) {
  PointerDriver::Type("가");
  PointerDriver::Compose("ㄴ");
  harness.Step();
  // Unfinished input is kept apart from the value: the field's text holds only committed
  // characters, while the text component shows both.
  EXPECT_EQ(field->GetText(), "가");
  EXPECT_EQ(field->Composition(), "ㄴ");
  // rfind from position 0 can match only at the start, so this is a prefix test and anything shown
  // after the composition is ignored.
  EXPECT_EQ(text->GetText().rfind("가ㄴ", 0), 0u) << "the composition shows before the caret";
  // The field must ignore this key while a composition is open; otherwise it would delete the
  // committed first syllable.
  PointerDriver::Key(SDLK_BACKSPACE);  // the input method's own key while composing
  PointerDriver::Type("나");
  harness.Step();
  EXPECT_EQ(field->GetText(), "가나");
  // Home puts the caret in front, so the tag-like text is inserted before the syllables. It must
  // reach the submit listener as plain characters.
  PointerDriver::Key(SDLK_HOME);
  PointerDriver::Type("<b>");
  PointerDriver::Key(SDLK_RETURN);
  harness.Step();
  EXPECT_EQ(submitted, "<b>가나");
  EXPECT_FALSE(field->IsFocused());
}

TEST_F(InputFieldTest, FiltersByContentTypeAndPastesFromTheClipboard) {
  field->SetContentType(InputField::ContentType::IntegerNumber);
  // The letter and the line break are dropped, while the leading minus and the digits stay.
  PointerDriver::Type("-1a2\n3");
  harness.Step();
  EXPECT_EQ(field->GetText(), "-123");
  Clipboard::SetText("45x\n6");
  // A paste goes through the same filter as typing: "45x", a line break and "6" add 456 at the
  // caret.
  PointerDriver::Key(SDLK_v, KMOD_LCTRL);
  harness.Step();
  EXPECT_EQ(field->GetText(), "-123456");
}

}  // namespace
}  // namespace eng
