/*
 * Checks how a text style reaches its texts, with and without a material pool. With a pool, texts
 * with the same font and style object share one outlined material; without one, each text gets its
 * own. The tests never hand the pool to the style: creating the pool object is enough, so the
 * moment of its creation decides which path Apply takes.
 */
#include <memory>

#include "WidgetFixture.h"
#include "app/widgets/FontMaterialPool.h"
#include "app/widgets/TextStyle.h"
#include "app/widgets/UITextStyle.h"
#include "platform/gfx/Font.h"

namespace {

class TextStyleTest : public WidgetFixture {
 protected:
  TextStyleTest() {
    // Half of 255 is 127.5, which no byte can hold, so this colour shifts when it is stored in
    // 8-bit steps.
    style->outlineColor = {0.5f, 0.25f, 1.0f, 1.0f};
    style->outlineWidth = 2.0f;
    style->characterSpacing = 4.0f;
  }
  eng::Text& MakeText(const std::string& name) {
    return eng::UIBuilder::CreateText(name, canvas.GetTransform(), {}, {200.0f, 40.0f}, name);
  }
  FontMaterialPool& MakePool() {
    return eng::GameObject::Create("pool").AddComponent<FontMaterialPool>();
  }

  std::shared_ptr<TextStyle> style = std::make_shared<TextStyle>();
};

TEST_F(TextStyleTest, TextsOfOneFontAndStyleShareOneOutlinedMaterial) {
  FontMaterialPool& pool = MakePool();
  eng::Text& first = MakeText("first");
  eng::Text& second = MakeText("second");
  eng::Text& otherFont = MakeText("other");
  // The copy has the same content but is another object, so it shows that the pool tells fonts
  // apart by identity.
  otherFont.SetFont(std::make_shared<eng::Font>(*first.GetFont()));

  for (eng::Text* text : {&first, &second, &otherFont}) style->Apply(text);
  EXPECT_EQ(first.SharedMaterial(), second.SharedMaterial());
  EXPECT_NE(first.SharedMaterial(), otherFont.SharedMaterial());
  // Three texts give two records: one for the first two, one for the copied font.
  EXPECT_EQ(pool.Count(), 2u);
  const eng::Color32 quantized = style->outlineColor.ToColor32();
  EXPECT_EQ(second.OutlineColor(), eng::Color::FromColor32(quantized)) << "outline colour in 8-bit steps";
  EXPECT_FLOAT_EQ(second.OutlineWidth(), 2.0f);
  EXPECT_FLOAT_EQ(second.CharacterSpacing(), 4.0f);

  // The text that made the material holds it as shared, like the others: restyling it by hand
  // must not restyle the rest.
  first.SetOutlineWidth(9.0f);
  EXPECT_FLOAT_EQ(second.OutlineWidth(), 2.0f);
  EXPECT_FLOAT_EQ(pool.FindMaterial(second.GetFont(), style)->outlineWidth, 2.0f);

  auto replacement = std::make_shared<const eng::TextMaterial>();
  pool.Register(second.GetFont(), style, replacement);
  EXPECT_EQ(pool.FindMaterial(second.GetFont(), style), replacement);
  EXPECT_EQ(pool.Count(), 2u) << "a pair registered again replaces its record";
  EXPECT_EQ(pool.FindMaterial(second.GetFont(), std::make_shared<TextStyle>()), nullptr);
}

TEST_F(TextStyleTest, WithoutAPoolEachTextIsStyledOnItsOwn) {
  eng::Text& a = MakeText("a");
  eng::Text& b = MakeText("b");
  style->Apply(&a);
  style->Apply(&b);
  style->Apply(nullptr);
  EXPECT_NE(a.SharedMaterial(), b.SharedMaterial());
  EXPECT_FLOAT_EQ(b.OutlineWidth(), 2.0f);

  TextStyle loose;  // not held by a shared pointer: cannot be a pool key
  // The pool is made only now, after both texts were styled without it. The style below still
  // takes effect, yet leaves no record.
  MakePool();
  loose.outlineWidth = 3.0f;
  loose.Apply(&a);
  EXPECT_FLOAT_EQ(a.OutlineWidth(), 3.0f);
  EXPECT_EQ(FontMaterialPool::Instance()->Count(), 0u);
}

TEST_F(TextStyleTest, AStyledTextTakesItsStyleWhenEnabled) {
  MakePool();
  eng::Text& text = MakeText("label");
  // The object is switched off first because adding the component to an active one would enable it
  // before its style is set.
  text.GetGameObject().SetActive(false);
  auto& styled = text.GetGameObject().AddComponent<UITextStyle>();
  styled.style = style;
  text.GetGameObject().SetActive(true);
  EXPECT_FLOAT_EQ(text.OutlineWidth(), 2.0f);
  EXPECT_FLOAT_EQ(text.CharacterSpacing(), 4.0f);
}

}  // namespace
