/*
 * A float rectangle stored as a corner and a size. The maximum edges are computed on demand, so
 * changing x moves the whole rectangle and keeps its width. Intersect works on edges and turns
 * them back into a corner and size through MinMaxRect.
 */
#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"

namespace eng {

// An axis-aligned rectangle: position of its minimum corner and its size.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float xValue, float yValue, float w, float h) : x(xValue), y(yValue), width(w), height(h) {}
  constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    // Edges 2, 3, 10, 7 give a width of 8 and a height of 4. The edges are not reordered, so a
    // maximum below its minimum gives a negative size.
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

  // Inclusive of the minimum edges, exclusive of the maximum ones.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  // Strict comparisons: rectangles that only share an edge, such as x 0..10 and 10..20, do not
  // overlap.
  constexpr bool Overlaps(const Rect& o) const {
    return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
  }
  // The overlap of two rectangles; zero-sized when they do not overlap.
  static constexpr Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = Mathf::Max(a.x, b.x);
    const float y0 = Mathf::Max(a.y, b.y);
    // The outer Max stops the size going negative: for 0..4 and 6..9, x0 is 6 and the inner Min is
    // 4, so x1 becomes 6 and the width 0.
    const float x1 = Mathf::Max(x0, Mathf::Min(a.xMax(), b.xMax()));
    const float y1 = Mathf::Max(y0, Mathf::Min(a.yMax(), b.yMax()));
    return MinMaxRect(x0, y0, x1, y1);
  }

  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace eng
