/*
 * Draws smooth-edged shapes and text into a bitmap on the CPU. Most shapes hand Fill a bounding
 * box and a function giving the signed distance to their edge, negative inside; Fill turns that
 * into coverage, asks the Paint for the colour at the pixel's centre and passes both to Blend.
 * Glow, Text and Stamp work out their own coverage or colour and call Blend directly. Blend does
 * not check bounds, so its callers clip first. Coordinates are pixels with y growing downwards,
 * and later drawing lies over earlier.
 */
#include "platform/gfx/placeholder/Painter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/gfx/Font.h"
#include "platform/gfx/FontLibrary.h"
#include "platform/gfx/Utf8.h"

namespace eng {

namespace {

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Projects p onto the line and clamps to the segment, so past an end the distance is to that end
// point; this is what rounds a Capsule's ends. When a equals b, t is 0 and the result is the
// distance to a point.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float lengthSq = dx * dx + dy * dy;
  const float t = lengthSq > 0.0f ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSq, 0.0f, 1.0f) : 0.0f;
  return Length(p.x - (a.x + dx * t), p.y - (a.y + dy * t));
}

}  // namespace

Paint Paint::Linear(Color start, Color end, Vector2 p0, Vector2 p1) {
  Paint paint;
  paint.kind = Kind::Linear;
  paint.from = start;
  paint.to = end;
  paint.p0 = p0;
  paint.p1 = p1;
  return paint;
}

Paint Paint::Radial(Color inner, Color outer, Vector2 centre, float radius) {
  Paint paint;
  paint.kind = Kind::Radial;
  paint.from = inner;
  paint.to = outer;
  paint.p0 = centre;
  // The radius travels in p1.x, where At reads it back.
  paint.p1 = {radius, 0.0f};
  return paint;
}

Color Paint::At(float x, float y) const {
  switch (kind) {
    case Kind::Solid:
      return from;
    case Kind::Linear: {
      const float dx = p1.x - p0.x;
      const float dy = p1.y - p0.y;
      const float lengthSq = dx * dx + dy * dy;
      // The position along p0 to p1, with any sideways offset ignored: from (4, 32) to (60, 32), x
      // = 18 gives 14 / 56 = 0.25. Coinciding points give the start colour.
      const float t = lengthSq > 0.0f ? ((x - p0.x) * dx + (y - p0.y) * dy) / lengthSq : 0.0f;
      return Color::Lerp(from, to, t);
    }
    case Kind::Radial:
      // A radius of 0 or less counts as the outer colour everywhere, which avoids the division.
      return Color::Lerp(from, to, p1.x > 0.0f ? Length(x - p0.x, y - p0.y) / p1.x : 1.0f);
  }
  return from;
}

// Puts the colour over the pixel, with colour channels stored unmultiplied by alpha. x and y must
// lie inside the bitmap.
void Painter::Blend(int x, int y, Color color, float coverage) {
  const float alpha = std::clamp(color.a * coverage, 0.0f, 1.0f);
  // Leaving here also keeps out above 0 for the division in mix.
  if (alpha <= 0.0f) {
    return;
  }
  std::uint8_t* pixel = _image.Data() + static_cast<std::ptrdiff_t>(y) * _image.Pitch() + x * 4;
  const float below = pixel[3] / 255.0f;
  const float out = alpha + below * (1.0f - alpha);
  const auto mix = [&](std::uint8_t existing, float channel) {
    // Dividing by out restores the unmultiplied colour. On an empty pixel the new colour is stored
    // in full whatever its alpha: white at 0.2 becomes 255, 255, 255, 51, so soft edges do not
    // darken.
    const float value = (std::clamp(channel, 0.0f, 1.0f) * alpha + existing / 255.0f * below * (1.0f - alpha)) / out;
    return static_cast<std::uint8_t>(std::lround(value * 255.0f));
  };
  pixel[0] = mix(pixel[0], color.r);
  pixel[1] = mix(pixel[1], color.g);
  pixel[2] = mix(pixel[2], color.b);
  pixel[3] = static_cast<std::uint8_t>(std::lround(out * 255.0f));
}

// The distance must be in pixels and negative inside the shape. The box need only enclose the
// shape, since the distance decides what is painted.
template <class Distance>
void Painter::Fill(float x0, float y0, float x1, float y1, const Paint& paint, Distance distance) {
  // The extra pixel on each side leaves room for the soft edge. Right and bottom are exclusive, so
  // a shape wholly outside the bitmap gives empty loops.
  const int left = std::max(0, static_cast<int>(std::floor(x0 - 1.0f)));
  const int top = std::max(0, static_cast<int>(std::floor(y0 - 1.0f)));
  const int right = std::min(_image.Width(), static_cast<int>(std::ceil(x1 + 1.0f)));
  const int bottom = std::min(_image.Height(), static_cast<int>(std::ceil(y1 + 1.0f)));
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      const float py = static_cast<float>(y) + 0.5f;
      // The edge is smoothed over one pixel: distance -0.5 or less is full, 0 is half, 0.25 is a
      // quarter, and 0.5 or more is nothing.
      const float coverage = std::clamp(0.5f - distance(Vector2{px, py}), 0.0f, 1.0f);
      if (coverage > 0.0f) {
        Blend(x, y, paint.At(px, py), coverage);
      }
    }
  }
}

void Painter::Circle(Vector2 c, float radius, const Paint& paint) {
  Fill(c.x - radius, c.y - radius, c.x + radius, c.y + radius, paint,
       [=](Vector2 p) { return Length(p.x - c.x, p.y - c.y) - radius; });
}

void Painter::Ellipse(Vector2 c, Vector2 r, const Paint& paint) {
  // The distance below divides by both radii.
  if (r.x <= 0.0f || r.y <= 0.0f) {
    return;
  }
  // Scaled-circle distance: exact on the axes, close enough elsewhere for one pixel of smoothing.
  const float scale = std::min(r.x, r.y);
  Fill(c.x - r.x, c.y - r.y, c.x + r.x, c.y + r.y, paint,
       [=](Vector2 p) { return (Length((p.x - c.x) / r.x, (p.y - c.y) / r.y) - 1.0f) * scale; });
}

// The width straddles the radius: radius 24 and width 5 cover 21.5 to 26.5.
void Painter::Ring(Vector2 c, float radius, float width, const Paint& paint) {
  const float half = width * 0.5f;
  Fill(c.x - radius - half, c.y - radius - half, c.x + radius + half, c.y + radius + half, paint,
       [=](Vector2 p) { return std::abs(Length(p.x - c.x, p.y - c.y) - radius) - half; });
}

// Angles are degrees, counterclockwise from the right, and from must not exceed to. The y terms
// are subtracted because rows grow downwards.
void Painter::Arc(Vector2 c, float radius, float width, float from, float to, const Paint& paint) {
  const float half = width * 0.5f;
  const float start = from * std::numbers::pi_v<float> / 180.0f;
  const float sweep = (to - from) * std::numbers::pi_v<float> / 180.0f;
  const auto end = [&](float angle) { return Vector2{c.x + radius * std::cos(angle), c.y - radius * std::sin(angle)}; };
  const Vector2 a = end(start);
  const Vector2 b = end(start + sweep);
  Fill(c.x - radius - half, c.y - radius - half, c.x + radius + half, c.y + radius + half, paint, [=](Vector2 p) {
    float angle = std::atan2(c.y - p.y, p.x - c.x) - start;
    // Wraps the angle from the start into one positive turn, so an arc may cross 0. For 300 to
    // 420, a point at 30 degrees gives -270, wraps to 90 and lies within the sweep of 120.
    angle -= std::floor(angle / (2.0f * std::numbers::pi_v<float>)) * 2.0f * std::numbers::pi_v<float>;
    if (angle <= sweep) {
      return std::abs(Length(p.x - c.x, p.y - c.y) - radius) - half;
    }
    return std::min(Length(p.x - a.x, p.y - a.y), Length(p.x - b.x, p.y - b.y)) - half;  // round ends
  });
}

void Painter::RoundRect(float x, float y, float width, float height, float radius, const Paint& paint) {
  const float hx = width * 0.5f;
  const float hy = height * 0.5f;
  // A radius beyond half the shorter side would turn the rectangle inside out, so a 40 by 20 box
  // asked for 50 gets 10 and becomes a pill.
  const float r = std::clamp(radius, 0.0f, std::min(hx, hy));
  const Vector2 c{x + hx, y + hy};
  Fill(x, y, x + width, y + height, paint, [=](Vector2 p) {
    // Folds the point into one quadrant and measures from the centre of the corner circle. Where
    // both values are positive the round corner decides, otherwise the nearest straight side. At
    // the centre of a 40 by 20 box with radius 10, qx is -10 and qy 0, giving -10: ten pixels
    // inside.
    const float qx = std::abs(p.x - c.x) - hx + r;
    const float qy = std::abs(p.y - c.y) - hy + r;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
  });
}

// Reaches half the width past both points: a 4 wide line from x = 4 to 60 covers 2 to 62.
void Painter::Capsule(Vector2 a, Vector2 b, float width, const Paint& paint) {
  const float half = width * 0.5f;
  Fill(std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::max(a.x, b.x) + half, std::max(a.y, b.y) + half,
       paint, [=](Vector2 p) { return SegmentDistance(p, a, b) - half; });
}

// The outline closes itself and may wind either way. Areas that it crosses twice count as outside.
// Each pixel of the box walks all edges, so cost grows with area times points.
void Painter::Polygon(std::span<const Vector2> points, const Paint& paint) {
  if (points.size() < 3) {
    return;
  }
  float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
  for (const Vector2& p : points) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  const std::vector<Vector2> outline(points.begin(), points.end());
  Fill(x0, y0, x1, y1, paint, [&outline](Vector2 p) {
    float nearest = std::numeric_limits<float>::max();
    bool inside = false;
    // j trails i by one and starts at the last point, which supplies the closing edge.
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
      const Vector2 a = outline[i];
      const Vector2 b = outline[j];
      nearest = std::min(nearest, SegmentDistance(p, a, b));
      // Counts the edges crossed by a ray to the right; an odd count means inside. The first test
      // rejects level edges, so the division by b.y - a.y never meets 0.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
        inside = !inside;
      }
    }
    return inside ? -nearest : nearest;
  });
}

// Has its own loop because it fades over the whole radius rather than at a one-pixel edge. The
// fall is squared: 1 at the centre, 0.25 halfway, 0 at the rim.
void Painter::Glow(Vector2 c, float radius, Color color) {
  const int left = std::max(0, static_cast<int>(c.x - radius));
  const int top = std::max(0, static_cast<int>(c.y - radius));
  const int right = std::min(_image.Width(), static_cast<int>(std::ceil(c.x + radius)));
  const int bottom = std::min(_image.Height(), static_cast<int>(std::ceil(c.y + radius)));
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const float d = Length(static_cast<float>(x) + 0.5f - c.x, static_cast<float>(y) + 0.5f - c.y) / radius;
      if (d < 1.0f) {
        const float falloff = (1.0f - d) * (1.0f - d);
        Blend(x, y, color, falloff);
      }
    }
  }
}

// Draws one line centred on the given point. Without a plain face nothing is drawn; without an
// outlined one the text appears with no rim.
void Painter::Text(std::string_view text, Vector2 centre, int pixelSize, Color color, int outline, Color outlineColor) {
  FontFace* face = FontLibrary::Instance().Face(Font::Default()->Faces().latinBold, pixelSize);
  FontFace* rim = outline > 0 ? FontLibrary::Instance().Face(Font::Default()->Faces().latinBold, pixelSize, outline) : nullptr;
  if (face == nullptr) {
    return;
  }
  const std::u32string codepoints = Utf8::Decode(text);
  int width = 0;
  char32_t previous = 0;
  for (const char32_t cp : codepoints) {
    // Each advance depends on the previous character, so draw must repeat the same pairs for the
    // measured width to centre the text.
    width += face->Advance(cp, previous);
    previous = cp;
  }
  const int ascent = face->Ascent();
  // The outlined face draws first, under the fill; both follow the plain face's pen.
  const auto draw = [&](FontFace& font, Color ink) {
    float pen = centre.x - static_cast<float>(width) * 0.5f;
    // Sets the baseline below the centre by half the ascent less 0.12 of the size: centre 50,
    // ascent 30 and size 32 give 61.16, so row 61.
    const int baseline = static_cast<int>(std::lround(centre.y + static_cast<float>(ascent) * 0.5f -
                                                      static_cast<float>(pixelSize) * 0.12f));
    char32_t before = 0;
    for (const char32_t cp : codepoints) {
      const int advance = face->Advance(cp, before);
      const Glyph& glyph = font.GetGlyph(cp);
      const int gx = static_cast<int>(std::lround(pen)) + glyph.left;
      const int gy = baseline + glyph.top;
      for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
          const int px = gx + x;
          const int py = gy + y;
          // Text may run past the bitmap, and Blend would write outside it.
          if (px >= 0 && py >= 0 && px < _image.Width() && py < _image.Height()) {
            Blend(px, py, ink, glyph.coverage[static_cast<std::size_t>(y * glyph.width + x)] / 255.0f);
          }
        }
      }
      pen += static_cast<float>(advance);
      before = cp;
    }
  };
  if (rim != nullptr) {
    draw(*rim, outlineColor);
  }
  draw(*face, color);
}

// Scales by taking the source pixel under each target pixel's centre, without averaging. Shrinking
// 64 pixels to 32 from left 0, target x = 5 reads source 11. Source and target should be different
// bitmaps, since pixels already written would be read back.
void Painter::Stamp(Bitmap& target, const Bitmap& source, float left, float top, float width, float height) {
  if (source.Empty() || width <= 0.0f || height <= 0.0f) {
    return;
  }
  Painter painter(target);
  const float sx = static_cast<float>(source.Width()) / width;
  const float sy = static_cast<float>(source.Height()) / height;
  const int x0 = std::max(0, static_cast<int>(std::floor(left)));
  const int y0 = std::max(0, static_cast<int>(std::floor(top)));
  const int x1 = std::min(target.Width(), static_cast<int>(std::ceil(left + width)));
  const int y1 = std::min(target.Height(), static_cast<int>(std::ceil(top + height)));
  for (int y = y0; y < y1; ++y) {
    const int v = static_cast<int>(std::floor((static_cast<float>(y) + 0.5f - top) * sy));
    // The target box is rounded outwards, so a border pixel's centre can miss the source: with top
    // = 10.6, row 10 gives a negative v.
    if (v < 0 || v >= source.Height()) continue;
    for (int x = x0; x < x1; ++x) {
      const int u = static_cast<int>(std::floor((static_cast<float>(x) + 0.5f - left) * sx));
      if (u < 0 || u >= source.Width()) continue;
      const Color32 pixel = source.GetPixel(u, v);
      if (pixel.a != 0) {
        painter.Blend(x, y, Color::FromColor32(pixel), 1.0f);
      }
    }
  }
}

// Leaves each pixel's alpha alone, which makes a silhouette; the alpha of color is ignored. Pixels
// are walked as one run, so rows must be packed, with Pitch equal to Width * 4.
void Painter::Flatten(Bitmap& image, Color color) {
  const Color32 c = color.ToColor32();
  std::uint8_t* data = image.Data();
  for (int i = 0, n = image.Width() * image.Height(); i < n; ++i) {
    data[i * 4 + 0] = c.r;
    data[i * 4 + 1] = c.g;
    data[i * 4 + 2] = c.b;
  }
}

// Multiplies the existing alpha, so repeated calls compound, and the clamp means it can only lower
// it: 255 at 0.5 becomes 128. Needs packed rows, as Flatten does.
void Painter::Fade(Bitmap& image, float alpha) {
  std::uint8_t* data = image.Data();
  for (int i = 0, n = image.Width() * image.Height(); i < n; ++i) {
    data[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(data[i * 4 + 3] * std::clamp(alpha, 0.0f, 1.0f)));
  }
}

}  // namespace eng
