#pragma once

#include <memory>
#include <string>

#include "platform/gfx/Rect.h"
#include "platform/gfx/Texture.h"
#include "platform/math/Vector2.h"

namespace eng {

// Nine-slice borders in pixels.
struct SpriteBorder {
  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
  float top = 0.0f;

  bool IsZero() const { return left == 0.0f && bottom == 0.0f && right == 0.0f && top == 0.0f; }
};

// A picture cut from a texture: its rectangle in texture pixels (origin top left), its pivot
// (0..1 from the bottom left, as placed in the world), its pixels per world unit and its nine-slice
// borders.
class Sprite {
 public:
  struct Options {
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    SpriteBorder border{};
  };

  // The whole texture, or a part of it; a rectangle outside the texture is cut to it.
  static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<Texture> texture, Options options);
  static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<Texture> texture, Rect rect, Options options);

  const std::string& Name() const { return _name; }
  const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
  const Rect& TextureRect() const { return _rect; }
  Vector2 Pivot() const { return _options.pivot; }
  float PixelsPerUnit() const { return _options.pixelsPerUnit; }
  const SpriteBorder& Border() const { return _options.border; }
  // Size in world units.
  Vector2 Size() const { return {_rect.width / _options.pixelsPerUnit, _rect.height / _options.pixelsPerUnit}; }

  // Texture coordinates of a point given in sprite pixels from the rectangle's bottom left.
  Vector2 Uv(float px, float py) const;

 private:
  Sprite(std::string name, std::shared_ptr<Texture> texture, Rect rect, Options options);

  std::string _name;
  std::shared_ptr<Texture> _texture;
  Rect _rect;
  Options _options;
};

}  // namespace eng
