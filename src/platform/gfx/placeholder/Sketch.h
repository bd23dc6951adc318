#pragma once

#include <initializer_list>

#include "platform/gfx/placeholder/Painter.h"

namespace eng {

// A Painter in art units: origin at a chosen pixel, y up, a fixed number of pixels per unit. Every
// shape gets a dark rim first, so placeholder art reads as one flat, outlined style at any size.
class Sketch {
 public:
  static constexpr Color kInk{0.09f, 0.09f, 0.14f, 1.0f};

  Sketch(Bitmap& bitmap, Vector2 originPixels, float pixelsPerUnit, float rim = 0.18f)
      : _painter(bitmap), _origin(originPixels), _ppu(pixelsPerUnit), _rim(rim) {}

  Vector2 P(float x, float y) const { return {_origin.x + x * _ppu, _origin.y - y * _ppu}; }
  Vector2 P(Vector2 v) const { return P(v.x, v.y); }
  float L(float units) const { return units * _ppu; }
  Painter& Raw() { return _painter; }

  void Circle(Vector2 c, float r, const Paint& fill);
  void Ellipse(Vector2 c, Vector2 radii, const Paint& fill);
  void Capsule(Vector2 a, Vector2 b, float width, const Paint& fill);
  // x, y: the bottom-left corner in units.
  void Box(float x, float y, float width, float height, float radius, const Paint& fill);
  void Polygon(std::initializer_list<Vector2> points, const Paint& fill);
  void Arc(Vector2 c, float r, float width, float from, float to, const Paint& fill);
  // Without a rim: details drawn on top of a shape.
  void Dot(Vector2 c, float r, Color color) { _painter.Circle(P(c), L(r), color); }
  void Line(Vector2 a, Vector2 b, float width, Color color) { _painter.Capsule(P(a), P(b), L(width), color); }
  // A paint from top to bottom of a span of y in units.
  Paint Vertical(Color top, Color bottom, float yTop, float yBottom) const {
    return Paint::Vertical(top, bottom, P(0, yTop).y, P(0, yBottom).y);
  }

 private:
  Painter _painter;
  Vector2 _origin;
  float _ppu;
  float _rim;
};

}  // namespace eng
