/*
 * Draws a sprite or a flat colour as quads inside the object's rectangle, and reports sizes to the
 * layout code. Draw may first shrink the rectangle to the sprite's proportions, then picks the
 * mesh for the image type and sends it through EmitQuad. Sprite pixels become canvas units by one
 * shared factor, so native size, preferred size and slice borders agree.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Image::SetFillAmount(float amount) {
  // NaN would pass through clamp unchanged, so non-finite amounts become an empty fill.
  _fillAmount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

// A sprite at 50 pixels per unit gives 2, so 30 pixels cover 60 canvas units.
float Image::CanvasUnitsPerPixel() const { return _sprite ? 100.0f / _sprite->PixelsPerUnit() : 1.0f; }

void Image::SetNativeSize() {
  if (!_sprite) return;
  const float k = CanvasUnitsPerPixel();
  RectTransform& r = Rect();
  r.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, _sprite->TextureRect().width * k);
  r.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, _sprite->TextureRect().height * k);
}

float Image::PreferredSize(RectTransform::Axis axis) const {
  if (!_sprite) return 0.0f;
  const float k = CanvasUnitsPerPixel();
  // A sliced image can shrink to its borders, so it asks for their sum only: 8 + 8 pixels at
  // factor 1 give 16.
  if (_type == Type::Sliced) {
    const SpriteBorder& b = _sprite->Border();
    return (axis == RectTransform::Axis::Horizontal ? b.left + b.right : b.bottom + b.top) * k;
  }
  return (axis == RectTransform::Axis::Horizontal ? _sprite->TextureRect().width : _sprite->TextureRect().height) * k;
}

void Image::Draw(UIDrawContext& context) {
  eng::Rect r = Rect().GetRect();
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  const Texture* texture = _sprite ? _sprite->GetTexture().get() : nullptr;
  if (_preserveAspect && _sprite && _type != Type::Sliced && _sprite->TextureRect().height > 0.0f) {
    const float aspect = _sprite->TextureRect().width / _sprite->TextureRect().height;
    // The spare space is split by the pivot. A square sprite in a 200 x 100 rectangle becomes 100
    // wide and, with pivot x 0.5, moves right by 50.
    if (r.width / r.height > aspect) {
      const float w = r.height * aspect;
      r.x += (r.width - w) * Rect().Pivot().x;
      r.width = w;
    } else {
      const float h = r.width / aspect;
      r.y += (r.height - h) * Rect().Pivot().y;
      r.height = h;
    }
  }
  switch (_type) {
    case Type::Simple:
      if (_sprite) EmitQuad(context, texture, SpriteMesh::Simple(*_sprite, r));
      else EmitQuad(context, nullptr, SpriteMesh::FillHorizontal(nullptr, r, 1.0f, false));
      break;
    case Type::Sliced:
      // Without borders there is nothing to slice, so the sprite is stretched as in Simple.
      if (_sprite && !_sprite->Border().IsZero()) {
        for (const LocalQuad& q : SpriteMesh::Sliced(*_sprite, r, CanvasUnitsPerPixel())) EmitQuad(context, texture, q);
      } else if (_sprite) {
        EmitQuad(context, texture, SpriteMesh::Simple(*_sprite, r));
      } else {
        EmitQuad(context, nullptr, SpriteMesh::FillHorizontal(nullptr, r, 1.0f, false));
      }
      break;
    case Type::Filled: {
      if (_fillAmount <= 0.0f) return;
      const LocalQuad q = _fillMethod == FillMethod::Horizontal
                              ? SpriteMesh::FillHorizontal(_sprite.get(), r, _fillAmount, _fillOrigin == 1)
                              : SpriteMesh::FillVertical(_sprite.get(), r, _fillAmount, _fillOrigin == 1);
      EmitQuad(context, texture, q);
      break;
    }
  }
}

}  // namespace eng
