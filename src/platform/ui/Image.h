#pragma once

#include <memory>

#include "platform/gfx/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"

namespace eng {

// A sprite on a canvas: stretched over the rectangle (Simple), nine-sliced by its borders
// (Sliced) or cut at a fill amount (Filled, a gauge). Without a sprite it is a flat rectangle of
// its colour. One sprite pixel is one canvas unit at 100 pixels per unit.
class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical };
  // Horizontal: 0 from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
  using FillOrigin = int;

  const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
  Type GetType() const { return _type; }
  void SetType(Type type) { _type = type; }
  FillMethod GetFillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod method) { _fillMethod = method; }
  FillOrigin GetFillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(FillOrigin origin) { _fillOrigin = origin; }
  float FillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount);
  bool PreserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool on) { _preserveAspect = on; }

  // Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();

  void Draw(UIDrawContext& context) override;
  float PreferredSize(RectTransform::Axis axis) const override;

 private:
  float CanvasUnitsPerPixel() const;

  std::shared_ptr<Sprite> _sprite;
  Type _type = Type::Simple;
  FillMethod _fillMethod = FillMethod::Horizontal;
  FillOrigin _fillOrigin = 0;
  float _fillAmount = 1.0f;
  bool _preserveAspect = false;
};

}  // namespace eng
