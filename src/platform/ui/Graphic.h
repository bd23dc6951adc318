#pragma once

#include <optional>

#include "platform/engine/Component.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/RenderContext.h"
#include "platform/gfx/SpriteMesh.h"
#include "platform/ui/RectTransform.h"

namespace eng {

class Canvas;

// What a graphic draws with: the frame, the alpha of the canvas groups above it and the clip of
// the masks above it (already set on the output).
struct UIDrawContext {
  RenderContext& render;
  const Canvas& canvas;
  float alpha = 1.0f;
};

// Base of everything a canvas draws: a colour, a tint that widget states multiply in (so they
// never clobber the colour the game set), and whether pointers hit it.
class Graphic : public Component {
 public:
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  Color Tint() const { return _tint; }
  void SetTint(Color tint) { _tint = tint; }
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool on) { _raycastTarget = on; }

  // The object's rectangle (added when missing).
  RectTransform& Rect() const;

  virtual void Draw(UIDrawContext& context) = 0;
  // Whether a screen point hits this graphic (its rectangle, by default).
  virtual bool HitTest(Vector2 screen, const Camera* camera) const;

 protected:
  // Colour x tint before group alpha and gradient.
  virtual Color BaseColor() const { return _color * _tint; }
  // The colour of a vertex at a local point: the base colour x group alpha, shaded by a Gradient.
  Color32 VertexColor(const UIDrawContext& context, Vector2 local) const;
  // Draws a quad given in local space (corners bottom-left, bottom-right, top-right, top-left).
  void EmitQuad(UIDrawContext& context, const Texture* texture, const LocalQuad& quad,
                BlendMode blend = BlendMode::Alpha) const;
  // Output pixels per local unit along x (canvas scale, transform scale and camera together).
  float PixelsPerUnit(const UIDrawContext& context) const;

 private:
  Color _color = Color::white;
  Color _tint = Color::white;
  bool _raycastTarget = true;
  mutable RectTransform* _rect = nullptr;
};

}  // namespace eng
