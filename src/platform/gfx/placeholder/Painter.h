#pragma once

#include <span>
#include <string_view>

#include "platform/gfx/Color.h"
#include "platform/gfx/Bitmap.h"
#include "platform/math/Vector2.h"

namespace eng {

// How a shape is filled: one colour or a gradient, in the image's pixel coordinates.
struct Paint {
  enum class Kind { Solid, Linear, Radial };

  Kind kind = Kind::Solid;
  Color from;       // solid colour; gradient start (linear: at p0, radial: at the centre)
  Color to;         // gradient end
  Vector2 p0;       // linear start, radial centre
  Vector2 p1;       // linear end; radial: (radius, unused)

  Paint(Color solid) : from(solid), to(solid) {}  // NOLINT: a colour is a paint
  static Paint Linear(Color start, Color end, Vector2 p0, Vector2 p1);
  static Paint Vertical(Color top, Color bottom, float y0, float y1) { return Linear(top, bottom, {0, y0}, {0, y1}); }
  static Paint Radial(Color inner, Color outer, Vector2 centre, float radius);

  Color At(float x, float y) const;

 private:
  Paint() = default;
};

// Anti-aliased vector shapes drawn into an Bitmap, composited over what is there (straight alpha).
// Coordinates are pixels, origin at the top left, y down; shapes may reach outside the image.
// Every shape is a distance field, so edges get one pixel of smoothing at any size.
class Painter {
 public:
  explicit Painter(Bitmap& image) : _image(image) {}

  void Circle(Vector2 centre, float radius, const Paint& paint);
  void Ellipse(Vector2 centre, Vector2 radii, const Paint& paint);
  void Ring(Vector2 centre, float radius, float width, const Paint& paint);
  // A ring cut to the angles from `from` to `to` degrees (0 = right, counter-clockwise as seen).
  void Arc(Vector2 centre, float radius, float width, float from, float to, const Paint& paint);
  void RoundRect(float x, float y, float width, float height, float radius, const Paint& paint);
  // A thick line with round ends.
  void Capsule(Vector2 a, Vector2 b, float width, const Paint& paint);
  // Any simple or self-crossing outline, filled by the even-odd rule.
  void Polygon(std::span<const Vector2> points, const Paint& paint);
  // A soft spot: full colour at the centre, fading to nothing at the radius.
  void Glow(Vector2 centre, float radius, Color color);
  // Text centred on a point, in the default font's bold face; nothing when no font opens.
  void Text(std::string_view text, Vector2 centre, int pixelSize, Color color, int outline = 0,
            Color outlineColor = Color::black);

  // Composites `source` over `target`, scaled (nearest sample) into the box at (left, top).
  static void Stamp(Bitmap& target, const Bitmap& source, float left, float top, float width, float height);
  static void Stamp(Bitmap& target, const Bitmap& source, float left, float top) {
    Stamp(target, source, left, top, static_cast<float>(source.Width()), static_cast<float>(source.Height()));
  }

  // Replaces every pixel's colour with `color`, keeping its alpha (a flat silhouette).
  static void Flatten(Bitmap& image, Color color);
  // Multiplies every pixel's alpha.
  static void Fade(Bitmap& image, float alpha);

 private:
  // Fills the pixels of the box whose signed distance (negative inside) gives coverage.
  template <class Distance>
  void Fill(float x0, float y0, float x1, float y1, const Paint& paint, Distance distance);
  void Blend(int x, int y, Color color, float coverage);

  Bitmap& _image;
};

}  // namespace eng
