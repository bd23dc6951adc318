/*
 * Builds sprites whose rectangle, scale and borders are made valid once, in Create, so that the
 * drawing code can rely on them. The overload without a rectangle passes the whole texture to the
 * other one. Uv then maps points of the sprite, counted upwards, to texture coordinates, counted
 * downwards.
 */
#include "platform/gfx/Sprite.h"

#include <algorithm>
#include <stdexcept>

namespace eng {

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, Rect rect, Options options)
    : _name(std::move(name)), _texture(std::move(texture)), _rect(rect), _options(options) {}

std::shared_ptr<Sprite> Sprite::Create(std::string name, std::shared_ptr<Texture> texture, Options options) {
  if (!texture) throw std::invalid_argument("a sprite needs a texture");
  // Measured before the call below, which moves the texture pointer away.
  const Rect whole(0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
  return Create(std::move(name), std::move(texture), whole, options);
}

std::shared_ptr<Sprite> Sprite::Create(std::string name, std::shared_ptr<Texture> texture, Rect rect,
                                       Options options) {
  if (!texture) throw std::invalid_argument("a sprite needs a texture");
  const Rect whole(0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
  rect = Rect::Intersect(rect, whole);
  // Written as a negation so that NaN also falls back to 100, as zero and negative values do;
  // Size() divides by this.
  if (!(options.pixelsPerUnit > 0.0f)) options.pixelsPerUnit = 100.0f;
  // Borders that overlap would fold the middle inside out.
  SpriteBorder& b = options.border;
  // Left and bottom are served first, and the opposite side gets what remains: with width 10, left
  // 7 and right 6 become 7 and 3.
  b.left = std::clamp(b.left, 0.0f, rect.width);
  b.right = std::clamp(b.right, 0.0f, rect.width - b.left);
  b.bottom = std::clamp(b.bottom, 0.0f, rect.height);
  b.top = std::clamp(b.top, 0.0f, rect.height - b.bottom);
  // The constructor is private, so make_shared could not call it.
  return std::shared_ptr<Sprite>(new Sprite(std::move(name), std::move(texture), rect, options));
}

Vector2 Sprite::Uv(float px, float py) const {
  const float tw = static_cast<float>(std::max(1, _texture->Width()));
  const float th = static_cast<float>(std::max(1, _texture->Height()));
  // With a rectangle at y 16 and height 32 in a texture 64 high, py 0 gives (16 + 32) / 64 = 0.75,
  // the lower edge, and py 32 gives 0.25, the upper one.
  return {(_rect.x + px) / tw, (_rect.y + _rect.height - py) / th};
}

}  // namespace eng
