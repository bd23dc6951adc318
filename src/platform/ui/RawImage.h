#pragma once

#include <memory>

#include "platform/gfx/Rect.h"
#include "platform/gfx/Texture.h"
#include "platform/ui/Graphic.h"

namespace eng {

// A texture on a canvas through a uv rectangle (0..1 from the bottom left). A rectangle beyond
// 0..1 repeats the texture, so a moving offset scrolls a tiled background.
class RawImage : public Graphic {
 public:
  const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
  void SetTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }
  eng::Rect UvRect() const { return _uvRect; }
  void SetUvRect(eng::Rect uv) { _uvRect = uv; }

  void Draw(UIDrawContext& context) override;

 private:
  std::shared_ptr<Texture> _texture;
  eng::Rect _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace eng
