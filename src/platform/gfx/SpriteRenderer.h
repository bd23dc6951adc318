#pragma once

#include <memory>

#include "platform/gfx/Color.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Sprite.h"
#include "platform/math/Vector2.h"

namespace eng {

enum class SpriteDrawMode { Simple, Sliced };

// Draws a sprite at its transform: tinted by `Color`, with `AdditiveColor` added on top of the art
// (black adds nothing; a hit flash sets it white or red), mirrored by the flips, and in Sliced
// mode stretched to `Size` with its borders kept.
class SpriteRenderer : public Renderer {
 public:
  const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  Color AdditiveColor() const { return _additive; }
  void SetAdditiveColor(Color color) { _additive = color; }
  bool FlipX() const { return _flipX; }
  void SetFlipX(bool flip) { _flipX = flip; }
  bool FlipY() const { return _flipY; }
  void SetFlipY(bool flip) { _flipY = flip; }
  SpriteDrawMode DrawMode() const { return _drawMode; }
  void SetDrawMode(SpriteDrawMode mode) { _drawMode = mode; }
  // World size in Sliced mode; the sprite's own size otherwise.
  Vector2 Size() const;
  void SetSize(Vector2 size) { _size = size; }

  void Draw(RenderContext& context) override;

 private:
  std::shared_ptr<Sprite> _sprite;
  Color _color = Color::white;
  Color _additive = Color::black;
  bool _flipX = false;
  bool _flipY = false;
  SpriteDrawMode _drawMode = SpriteDrawMode::Simple;
  Vector2 _size{1.0f, 1.0f};
};

}  // namespace eng
