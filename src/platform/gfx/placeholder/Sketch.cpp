/*
 * Draws each shape in two passes over the same Painter: first a copy grown by the rim in kInk,
 * then the shape itself in its own paint. The order is essential, since the second pass covers all
 * of the dark copy but its border. Sizes and positions arrive in art units and go through L and P,
 * which scale them and flip y.
 */
#include "platform/gfx/placeholder/Sketch.h"

#include <vector>

namespace eng {

void Sketch::Circle(Vector2 c, float r, const Paint& fill) {
  _painter.Circle(P(c), L(r + _rim), kInk);
  _painter.Circle(P(c), L(r), fill);
}

void Sketch::Ellipse(Vector2 c, Vector2 radii, const Paint& fill) {
  _painter.Ellipse(P(c), {L(radii.x + _rim), L(radii.y + _rim)}, kInk);
  _painter.Ellipse(P(c), {L(radii.x), L(radii.y)}, fill);
}

void Sketch::Capsule(Vector2 a, Vector2 b, float width, const Paint& fill) {
  // A width spans both sides, so the rim counts twice here, but only once on a radius.
  _painter.Capsule(P(a), P(b), L(width + 2.0f * _rim), kInk);
  _painter.Capsule(P(a), P(b), L(width), fill);
}

void Sketch::Box(float x, float y, float width, float height, float radius, const Paint& fill) {
  // The box is given by its bottom-left corner with y up, while the painter starts at the
  // top-left, hence y + height.
  const Vector2 topLeft = P(x, y + height);
  _painter.RoundRect(topLeft.x - L(_rim), topLeft.y - L(_rim), L(width + 2.0f * _rim), L(height + 2.0f * _rim),
                     L(radius + _rim), kInk);
  _painter.RoundRect(topLeft.x, topLeft.y, L(width), L(height), L(radius), fill);
}

void Sketch::Polygon(std::initializer_list<Vector2> points, const Paint& fill) {
  std::vector<Vector2> pixels;
  pixels.reserve(points.size());
  for (const Vector2& p : points) {
    pixels.push_back(P(p));
  }
  // Strokes each edge, the modulo joining the last point to the first. A stroke is two rims wide
  // and centred on the edge, so the fill hides its inner half and one rim stays visible outside.
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    _painter.Capsule(pixels[i], pixels[(i + 1) % pixels.size()], L(2.0f * _rim), kInk);
  }
  _painter.Polygon(pixels, fill);
}

void Sketch::Arc(Vector2 c, float r, float width, float from, float to, const Paint& fill) {
  _painter.Arc(P(c), L(r), L(width + 2.0f * _rim), from, to, kInk);
  _painter.Arc(P(c), L(r), L(width), from, to, fill);
}

}  // namespace eng
