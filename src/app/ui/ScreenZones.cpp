/*
 * Computes the screen's zones as rectangles around the canvas centre and sets the anchors that tie
 * a RectTransform to its parent, so that OverContent covers on a full-screen parent what Content
 * returns as a rectangle.
 */
#include "app/ui/ScreenZones.h"

#include "platform/ui/RectTransform.h"

eng::Rect ScreenZones::Screen(eng::Vector2 canvasSize) {
  return {-canvasSize.x * 0.5f, -canvasSize.y * 0.5f, canvasSize.x, canvasSize.y};
}

eng::Rect ScreenZones::TopBar(eng::Vector2 canvasSize) {
  const eng::Rect screen = Screen(canvasSize);
  return {screen.x, screen.yMax() - TopBarHeight, screen.width, TopBarHeight};
}

eng::Rect ScreenZones::BottomBar(eng::Vector2 canvasSize) {
  const eng::Rect screen = Screen(canvasSize);
  return {screen.x, screen.y, screen.width, BottomBarHeight};
}

eng::Rect ScreenZones::Content(eng::Vector2 canvasSize) {
  const eng::Rect screen = Screen(canvasSize);
  // At 1920x1080, y runs from -540 + 140 = -400 to 540 - 100 = 440.
  return eng::Rect::MinMaxRect(screen.x, screen.y + BottomBarHeight, screen.xMax(), screen.yMax() - TopBarHeight);
}

void ScreenZones::Pin(eng::RectTransform& rect, eng::Vector2 corner, eng::Vector2 offset, eng::Vector2 size) {
  rect.Set(corner, corner, corner, offset, size);
}

void ScreenZones::SpanTop(eng::RectTransform& rect, float height) {
  // The anchors already span the parent's width, so a size of zero in x adds nothing to it.
  rect.Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {}, {0.0f, height});
}

void ScreenZones::SpanBottom(eng::RectTransform& rect, float height) {
  rect.Set({0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {}, {0.0f, height});
}

void ScreenZones::Inset(eng::RectTransform& rect, float left, float right, float top, float bottom) {
  // The size is relative to the parent's: insets of 100 above and 140 below make it 240 lower and
  // move its centre up by 20.
  rect.Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {(left - right) * 0.5f, (bottom - top) * 0.5f},
           {-(left + right), -(top + bottom)});
}

void ScreenZones::OverContent(eng::RectTransform& rect) { Inset(rect, 0.0f, 0.0f, TopBarHeight, BottomBarHeight); }
