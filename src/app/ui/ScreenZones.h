#pragma once

#include "platform/gfx/Rect.h"
#include "platform/math/Vector2.h"

namespace eng {
class RectTransform;
}

// How the main scene splits the screen, in canvas units: the top bar along the top edge, the
// bottom menu along the bottom edge, and the content between them. Screen canvases match the
// reference height, so every height here is fixed and only the width follows the window: 1350
// at 5:4, 1440 at 4:3, 1920 at 16:9, 2560 at 21:9. Whatever a view shows lies in the content
// zone; a HUD piece hugs the edge it is anchored to.
struct ScreenZones {
  static constexpr float Height = 1080.0f;
  static constexpr float TopBarHeight = 100.0f;
  static constexpr float BottomBarHeight = 140.0f;
  static constexpr float ContentHeight = Height - TopBarHeight - BottomBarHeight;
  // Between neighbours, and between a piece and the edge it is pinned to.
  static constexpr float Gap = 20.0f;
  // The narrowest canvas the layout keeps whole (a 1000x800 window).
  static constexpr float MinWidth = 1350.0f;

  // Anchor points (and pivots) of a pinned piece.
  static constexpr eng::Vector2 TopLeft{0.0f, 1.0f};
  static constexpr eng::Vector2 Top{0.5f, 1.0f};
  static constexpr eng::Vector2 TopRight{1.0f, 1.0f};
  static constexpr eng::Vector2 Left{0.0f, 0.5f};
  static constexpr eng::Vector2 Center{0.5f, 0.5f};
  static constexpr eng::Vector2 Right{1.0f, 0.5f};
  static constexpr eng::Vector2 BottomLeft{0.0f, 0.0f};
  static constexpr eng::Vector2 Bottom{0.5f, 0.0f};
  static constexpr eng::Vector2 BottomRight{1.0f, 0.0f};

  // The zones of a canvas of that size, in its local space (origin at its centre).
  static eng::Rect Screen(eng::Vector2 canvasSize);
  static eng::Rect TopBar(eng::Vector2 canvasSize);
  static eng::Rect BottomBar(eng::Vector2 canvasSize);
  static eng::Rect Content(eng::Vector2 canvasSize);

  // Pins rect by its own point `corner` to the same point of its parent, moved by offset
  // (positive x to the right, positive y up), at that size.
  static void Pin(eng::RectTransform& rect, eng::Vector2 corner, eng::Vector2 offset, eng::Vector2 size);
  // Spans the parent's width along its top or bottom edge, at that height.
  static void SpanTop(eng::RectTransform& rect, float height);
  static void SpanBottom(eng::RectTransform& rect, float height);
  // Stretches over the parent less these insets from each edge.
  static void Inset(eng::RectTransform& rect, float left, float right, float top, float bottom);
  // Stretches over the content zone of a full-screen parent.
  static void OverContent(eng::RectTransform& rect);
};
