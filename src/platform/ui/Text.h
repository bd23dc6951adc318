#pragma once

#include <memory>
#include <string>

#include "platform/gfx/Font.h"
#include "platform/gfx/TextCache.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"

namespace eng {

// A text's outline, shared by every text given the same material.
struct TextMaterial {
  Color outlineColor = Color::black;
  float outlineWidth = 0.0f;  // canvas units
};

// A label. Sizes are canvas units and are drawn at the output's pixel size, so text stays crisp at
// any screen size. Rich text is off unless switched on, and must stay off for text that comes from
// players or the server.
class Text : public Graphic, public ILayoutElement {
 public:
  enum class HorizontalWrap { Wrap, Overflow };
  enum class VerticalWrap { Truncate, Overflow };

  const std::string& GetText() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  const std::shared_ptr<const Font>& GetFont() const { return _font; }
  void SetFont(std::shared_ptr<const Font> font) { _font = font ? std::move(font) : Font::Default(); }
  float FontSize() const { return _fontSize; }
  void SetFontSize(float size) { _fontSize = size; }
  FontStyle GetFontStyle() const { return _fontStyle; }
  void SetFontStyle(FontStyle style) { _fontStyle = style; }
  TextAnchor Alignment() const { return _alignment; }
  void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
  bool RichText() const { return _richText; }
  void SetRichText(bool on) { _richText = on; }
  float LineSpacing() const { return _lineSpacing; }
  void SetLineSpacing(float spacing) { _lineSpacing = spacing; }
  // Extra space after each character, in hundredths of the font size.
  float CharacterSpacing() const { return _characterSpacing; }
  void SetCharacterSpacing(float spacing) { _characterSpacing = spacing; }
  HorizontalWrap HorizontalOverflow() const { return _horizontal; }
  void SetHorizontalOverflow(HorizontalWrap wrap) { _horizontal = wrap; }
  VerticalWrap VerticalOverflow() const { return _vertical; }
  void SetVerticalOverflow(VerticalWrap wrap) { _vertical = wrap; }

  // The shared outline; setting the colour or width gives this text its own copy first.
  const std::shared_ptr<const TextMaterial>& SharedMaterial() const { return _material; }
  void SetSharedMaterial(std::shared_ptr<const TextMaterial> material);
  Color OutlineColor() const { return _material->outlineColor; }
  void SetOutlineColor(Color color);
  float OutlineWidth() const { return _material->outlineWidth; }
  void SetOutlineWidth(float width);

  // Size of the whole text unwrapped (width) and wrapped in the current width (height).
  float PreferredWidth() const;
  float PreferredHeight() const;
  float PreferredSize(RectTransform::Axis axis) const override;

  void Draw(UIDrawContext& context) override;
  // The layout drawn last, in output pixels (for carets).
  const TextLayout* LastLayout() const;
  // Builds the look at a scale of pixels per canvas unit.
  TextSettings MakeSettings(float pixelsPerUnit) const;

 protected:
  // The colours are drawn into the texture; only alpha modulates it.
  Color BaseColor() const override { return Color(1.0f, 1.0f, 1.0f, GetColor().a * Tint().a); }

 private:
  TextMaterial& OwnMaterial();

  std::string _text;
  std::shared_ptr<const Font> _font = Font::Default();
  float _fontSize = 14.0f;
  FontStyle _fontStyle = FontStyle::Normal;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  bool _richText = false;
  float _lineSpacing = 1.0f;
  float _characterSpacing = 0.0f;
  HorizontalWrap _horizontal = HorizontalWrap::Wrap;
  VerticalWrap _vertical = VerticalWrap::Overflow;
  std::shared_ptr<const TextMaterial> _material = std::make_shared<const TextMaterial>();
  bool _ownMaterial = false;

  TextSettings _drawnSettings;
  std::string _drawnKey;
  std::shared_ptr<const RenderedText> _drawn;
  mutable std::shared_ptr<TextLayout> _lastLayout;
};

}  // namespace eng
