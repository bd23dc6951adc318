#pragma once

#include <optional>
#include <vector>

#include "platform/gfx/Renderer.h"
#include "platform/math/Vector2.h"

namespace eng {

class Graphic;
class RectTransform;

// Draw order of the screen-space canvases, lowest first.
struct CanvasOrder {
  static constexpr int Views = 0;
  static constexpr int Hud = 100;
  static constexpr int Popups = 200;
  static constexpr int Banners = 300;
  static constexpr int Toasts = 400;
  static constexpr int Blockers = 500;
  static constexpr int Fader = 600;
};

// A graphic under a screen point, with its place in draw order (higher: drawn later, on top).
struct RaycastResult {
  Graphic* graphic = nullptr;
  GameObject* gameObject = nullptr;
  const class Canvas* canvas = nullptr;
  int depth = 0;
  Vector2 screenPosition;
};

// The root of a UI tree. A screen-space canvas covers the screen: its rectangle is the screen in
// canvas units, scaled so that the reference resolution (1920x1080) matches on height by default,
// and one canvas unit lands on ScaleFactor pixels; canvases draw over the world by sorting order.
// A world-space canvas is placed by its transform and sorts with the world's renderers. Children
// draw in hierarchy order; canvases nested in another canvas draw as part of it.
class Canvas : public Renderer {
 public:
  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

  RenderMode GetRenderMode() const { return _renderMode; }
  void SetRenderMode(RenderMode mode) { _renderMode = mode; }
  Vector2 ReferenceResolution() const { return _referenceResolution; }
  void SetReferenceResolution(Vector2 size) { _referenceResolution = size; }
  // 0 matches width, 1 height, between blends them on a log scale.
  float MatchWidthOrHeight() const { return _match; }
  void SetMatchWidthOrHeight(float match) { _match = match; }
  // Pixels per canvas unit (screen space); 1 in world space.
  float ScaleFactor() const;

  bool IsRootCanvas() const;
  RectTransform& Rect() const;

  // Screen space: makes the rectangle the screen at the current size.
  void UpdateRootTransform();
  void Draw(RenderContext& context) override;
  bool DrawsInWorld() const override { return _renderMode == RenderMode::WorldSpace && IsRootCanvas(); }

  // Graphics under a screen point, top-most first; masks, groups and raycast targets honoured.
  void Raycast(Vector2 screen, std::vector<RaycastResult>& results) const;

  // Root canvases that are active: screen-space ones by sorting order, then world-space ones.
  static std::vector<Canvas*> RootCanvases();
  // Lays out every canvas now (the layout pass does it before each render).
  static void ForceUpdateCanvases();

 private:
  RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
  Vector2 _referenceResolution{1920.0f, 1080.0f};
  float _match = 1.0f;
  mutable RectTransform* _rect = nullptr;
};

}  // namespace eng
