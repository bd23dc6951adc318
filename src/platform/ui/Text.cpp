/*
 * Turns the label's properties into pixel-scaled settings, fetches the matching rendered texture
 * from a shared cache and draws it as one quad. MakeSettings feeds both the drawing and the
 * preferred sizes, which measure at scale 1. Setters just store values; Draw notices a change by
 * comparing the settings' key with the last one.
 */
#include "platform/ui/Text.h"

#include <cmath>

namespace eng {

void Text::SetSharedMaterial(std::shared_ptr<const TextMaterial> material) {
  // Null becomes a default material, so the getters can dereference it unchecked.
  _material = material ? std::move(material) : std::make_shared<const TextMaterial>();
  _ownMaterial = false;
}

TextMaterial& Text::OwnMaterial() {
  // Copies once, on the first change, so other texts sharing the material keep their look.
  if (!_ownMaterial) {
    _material = std::make_shared<TextMaterial>(*_material);
    _ownMaterial = true;
  }
  // The cast is valid because the copy above was created as a non-const object.
  return const_cast<TextMaterial&>(*_material);
}

void Text::SetOutlineColor(Color color) { OwnMaterial().outlineColor = color; }
void Text::SetOutlineWidth(float width) { OwnMaterial().outlineWidth = width; }

TextSettings Text::MakeSettings(float ppu) const {
  TextSettings s;
  s.text = _text;
  s.font = _font;
  s.fontSize = std::max(1, static_cast<int>(std::lround(_fontSize * ppu)));
  s.style = _fontStyle;
  // Opaque on purpose: alpha is applied through BaseColor, so a fade does not need a new texture.
  s.color = Color(GetColor().r, GetColor().g, GetColor().b, 1.0f).ToColor32();
  s.alignment = _alignment;
  s.richText = _richText;
  s.sizeScale = ppu;
  s.lineSpacing = _lineSpacing;
  s.characterSpacing = _characterSpacing;
  // A thin outline keeps at least one pixel: 0.2 at scale 1 rounds to 0 and is raised to 1.
  s.outlineWidth = _material->outlineWidth > 0.0f ? std::max(1, static_cast<int>(std::lround(_material->outlineWidth * ppu))) : 0;
  s.outlineColor = _material->outlineColor.ToColor32();
  const eng::Rect r = Rect().GetRect();
  // Whole pixels: a width that wobbles by a fraction must not redraw the text.
  if (_horizontal == HorizontalWrap::Wrap) s.wrapWidth = std::max(1.0f, std::floor(r.width * ppu + 0.5f));
  if (_vertical == VerticalWrap::Truncate) s.maxHeight = std::max(1.0f, std::floor(r.height * ppu + 0.5f));
  return s;
}

float Text::PreferredWidth() const {
  TextSettings s = MakeSettings(1.0f);
  // Zero lifts the limit; MakeSettings never yields it for a limited size, since it keeps those at
  // 1 or more.
  s.wrapWidth = 0.0f;
  s.maxHeight = 0.0f;
  return TextLayout::Build(s).width;
}

float Text::PreferredHeight() const {
  TextSettings s = MakeSettings(1.0f);
  s.maxHeight = 0.0f;
  return TextLayout::Build(s).height;
}

float Text::PreferredSize(RectTransform::Axis axis) const {
  return axis == RectTransform::Axis::Horizontal ? PreferredWidth() : PreferredHeight();
}

const TextLayout* Text::LastLayout() const {
  // Built only on request, from the settings last drawn; null before the first draw.
  if (!_lastLayout && _drawn) _lastLayout = std::make_shared<TextLayout>(TextLayout::Build(_drawnSettings));
  return _lastLayout.get();
}

void Text::Draw(UIDrawContext& context) {
  if (_text.empty()) return;
  const float ppu = PixelsPerUnit(context);
  // Written this way round so that NaN is rejected too, before the division below.
  if (!(ppu > 0.0f)) return;
  TextSettings settings = MakeSettings(ppu);
  std::string key = settings.Key();
  if (!_drawn || key != _drawnKey) {
    _drawn = TextCache::Shared().Get(settings);
    _drawnSettings = std::move(settings);
    _drawnKey = std::move(key);
    _lastLayout.reset();
  }
  if (!_drawn->texture) return;
  const eng::Rect r = Rect().GetRect();
  const float inv = 1.0f / ppu;
  const float bw = _drawn->width * inv;
  const float bh = _drawn->height * inv;
  // The block sits in the rectangle by the alignment; the texture reaches out by its padding.
  const float bx = r.xMin() + (r.width - bw) * HorizontalFactor(_alignment);
  const float byTop = r.yMax() - (r.height - bh) * VerticalFactor(_alignment);
  const float pad = static_cast<float>(_drawn->padding) * inv;
  const float tw = static_cast<float>(_drawn->texture->Width()) * inv;
  const float th = static_cast<float>(_drawn->texture->Height()) * inv;
  float x0 = bx - pad;
  float yTop = byTop + pad;
  LocalQuad q;
  q.position[0] = {x0, yTop - th};
  q.position[1] = {x0 + tw, yTop - th};
  q.position[2] = {x0 + tw, yTop};
  q.position[3] = {x0, yTop};
  // V runs downwards: the bottom corners take 1 and the top corners 0.
  q.uv[0] = {0.0f, 1.0f};
  q.uv[1] = {1.0f, 1.0f};
  q.uv[2] = {1.0f, 0.0f};
  q.uv[3] = {0.0f, 0.0f};
  // Snap an upright text to whole pixels so glyphs stay sharp.
  const Transform& t = GetTransform();
  const Vector2 p0 = context.render.ToPixels(t.TransformPoint(Vector3(q.position[3].x, q.position[3].y, 0.0f)));
  const Vector2 p1 = context.render.ToPixels(t.TransformPoint(Vector3(q.position[1].x, q.position[1].y, 0.0f)));
  const float expectedW = static_cast<float>(_drawn->texture->Width());
  // A matching pixel width with the bottom-right corner lower on screen is taken as upright and
  // unscaled; other text is left unsnapped.
  if (std::fabs((p1.x - p0.x) - expectedW) < 0.5f && p1.y > p0.y) {
    // At 2 pixels per unit, a left edge at 10.3 moves by -0.3 pixels, or -0.15 units. Pixel y
    // grows downwards, hence the subtraction for y.
    const float dx = (std::round(p0.x) - p0.x) * inv;
    const float dy = (std::round(p0.y) - p0.y) * inv;
    for (Vector2& p : q.position) {
      p.x += dx;
      p.y -= dy;
    }
  }
  EmitQuad(context, _drawn->texture.get(), q);
}

}  // namespace eng
