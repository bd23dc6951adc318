/*
 * Fits root canvases to the screen and walks their trees, either to draw graphics or to find those
 * under a point. Both walks go depth-first, a parent's graphics before its children's, so a higher
 * hit depth means drawn later. Alpha, clip and blocking are passed down by value, so one subtree
 * cannot affect its siblings. After a resize, UpdateRootTransform has to run before an overlay
 * canvas covers the screen again; ForceUpdateCanvases does that and then the layout.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/Log.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace eng {

namespace {

// The clip is the upright box around the projected corners, so a rotated mask clips to its
// bounding box. Each edge is rounded before the width is taken: edges at 10.4 and 20.6 give x 10
// and width 11, and masks sharing an edge agree on its pixel.
std::optional<PixelRect> ClipOf(const RectTransform& rect, const RenderContext& context) {
  const auto corners = rect.GetWorldCorners();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Vector3& c : corners) {
    const Vector2 p = context.ToPixels(c);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  const int ix0 = static_cast<int>(std::lround(x0));
  const int iy0 = static_cast<int>(std::lround(y0));
  return PixelRect{ix0, iy0, std::max(0, static_cast<int>(std::lround(x1)) - ix0),
                   std::max(0, static_cast<int>(std::lround(y1)) - iy0)};
}

// No clip yet means unlimited, so b is the result. Rectangles that do not meet get size zero, not
// a negative one: x 0 width 100 against x 150 width 50 gives max(0, 100 - 150) = 0.
std::optional<PixelRect> Intersect(std::optional<PixelRect> a, PixelRect b) {
  if (!a) return b;
  const int x0 = std::max(a->x, b.x);
  const int y0 = std::max(a->y, b.y);
  const int x1 = std::min(a->x + a->width, b.x + b.width);
  const int y1 = std::min(a->y + a->height, b.y + b.height);
  return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

struct Drawer {
  UIDrawContext& context;
  std::optional<PixelRect> applied;
  bool first = true;

  void Visit(const Transform& t, float alpha, std::optional<PixelRect> clip) {
    const GameObject& go = t.GetGameObject();
    if (!go.ActiveInHierarchy()) return;
    if (const CanvasGroup* group = go.GetComponent<CanvasGroup>(); group != nullptr && group->Enabled()) {
      // Alpha 0.5 inside 0.5 gives 0.25; a group that ignores its parents starts again from its
      // own value.
      alpha = group->IgnoreParentGroups() ? group->Alpha() : alpha * group->Alpha();
    }
    if (alpha <= 0.0f) return;
    if (const RectMask* mask = go.GetComponent<RectMask>(); mask != nullptr && mask->Enabled()) {
      if (const RectTransform* rect = go.GetComponent<RectTransform>()) clip = Intersect(clip, *ClipOf(*rect, context.render));
    }
    if (clip && (clip->width <= 0 || clip->height <= 0)) return;
    for (Graphic* graphic : go.GetComponents<Graphic>()) {
      if (!graphic->Enabled()) continue;
      // SetClip runs only on a change. The first flag is needed because applied starts empty,
      // which equals "no clip" and would leave the output's earlier clip in force.
      if (first || applied != clip) {
        context.render.output.SetClip(clip);
        applied = clip;
        first = false;
      }
      context.alpha = alpha;
      // A graphic that throws is logged and passed over, so the rest of the tree still draws.
      try {
        graphic->Draw(context);
      } catch (const std::exception& e) {
        Log::Platform(LogLevel::Error, "a UI graphic failed to draw (" + go.Name() + "): " + e.what());
      }
    }
    for (std::size_t i = 0; i < t.ChildCount(); ++i) Visit(t.GetChild(i), alpha, clip);
  }
};

struct Hitter {
  Vector2 screen;
  const Camera* camera;
  const Canvas& canvas;
  std::vector<RaycastResult>& results;
  int depth = 0;

  void Visit(const Transform& t, bool blocked) {
    const GameObject& go = t.GetGameObject();
    if (!go.ActiveInHierarchy()) return;
    if (const CanvasGroup* group = go.GetComponent<CanvasGroup>(); group != nullptr && group->Enabled()) {
      blocked = group->IgnoreParentGroups() ? !group->BlocksRaycasts() : (blocked || !group->BlocksRaycasts());
    }
    if (const RectMask* mask = go.GetComponent<RectMask>(); mask != nullptr && mask->Enabled()) {
      const RectTransform* rect = go.GetComponent<RectTransform>();
      if (rect != nullptr && !rect->ContainsScreenPoint(screen, camera)) return;
    }
    for (Graphic* graphic : go.GetComponents<Graphic>()) {
      // Counted before the skip tests, so disabled and blocked graphics use up a number too and
      // depth follows the walk alone.
      ++depth;
      if (blocked || !graphic->Enabled() || !graphic->RaycastTarget()) continue;
      if (graphic->HitTest(screen, camera)) {
        results.push_back(RaycastResult{graphic, &graphic->GetGameObject(), &canvas, depth, screen});
      }
    }
    for (std::size_t i = 0; i < t.ChildCount(); ++i) Visit(t.GetChild(i), blocked);
  }
};

}  // namespace

// Blending logarithms lets opposite ratios cancel: at match 0.5, a 960x2160 screen against
// 1920x1080 averages log2(0.5) and log2(2) to 0, so the scale is 1, not 1.25. The lower limits of
// 1 keep the logarithms finite.
float Canvas::ScaleFactor() const {
  if (_renderMode == RenderMode::WorldSpace) return 1.0f;
  const float w = static_cast<float>(std::max(1, Screen::Width()));
  const float h = static_cast<float>(std::max(1, Screen::Height()));
  const float rw = std::max(1.0f, _referenceResolution.x);
  const float rh = std::max(1.0f, _referenceResolution.y);
  const float m = std::clamp(_match, 0.0f, 1.0f);
  const float logScale = std::log2(w / rw) * (1.0f - m) + std::log2(h / rh) * m;
  return std::exp2(logScale);
}

bool Canvas::IsRootCanvas() const {
  for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent()) {
    if (t->GetGameObject().GetComponent<Canvas>() != nullptr) return false;
  }
  return true;
}

// Adds a RectTransform if the object has none, although the method is const. The pointer is cached
// and not looked up again, so that component must stay in place.
RectTransform& Canvas::Rect() const {
  if (_rect == nullptr) {
    _rect = GetComponent<RectTransform>();
    if (_rect == nullptr) _rect = &GetGameObject().AddComponent<RectTransform>();
  }
  return *_rect;
}

// With the default reference, a 1280x960 screen gives scale 960/1080 = 0.889 and a size of
// 1440x1080 units, which scales back to 1280x960 pixels. The centred pivot at half the screen puts
// the bottom left corner on pixel (0, 0).
void Canvas::UpdateRootTransform() {
  if (_renderMode != RenderMode::ScreenSpaceOverlay || !IsRootCanvas()) return;
  const float s = ScaleFactor();
  const float w = static_cast<float>(Screen::Width());
  const float h = static_cast<float>(Screen::Height());
  RectTransform& rect = Rect();
  const Vector2 size(w / s, h / s);
  if (!(rect.SizeDelta() == size) || !(rect.Pivot() == Vector2(0.5f, 0.5f))) {
    rect.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {w * 0.5f, h * 0.5f}, size);
  }
  Transform& t = GetTransform();
  t.SetLocalPosition(Vector3(w * 0.5f, h * 0.5f, 0.0f));
  rect.ApplyLayout();
  t.SetLocalRotation(Quaternion::identity);
  t.SetLocalScale(Vector3(s, s, 1.0f));
}

void Canvas::Draw(RenderContext& context) {
  UIDrawContext ui{context, *this, 1.0f};
  Drawer drawer{ui, std::nullopt};
  drawer.Visit(GetTransform(), 1.0f, std::nullopt);
  // Without this, the last mask's clip would also cut whatever is drawn next.
  context.output.SetClip(std::nullopt);
}

void Canvas::Raycast(Vector2 screen, std::vector<RaycastResult>& results) const {
  const Camera* camera = _renderMode == RenderMode::WorldSpace ? Camera::Main() : nullptr;
  if (_renderMode == RenderMode::WorldSpace && camera == nullptr) return;
  std::vector<RaycastResult> found;
  Hitter hitter{screen, camera, *this, found};
  hitter.Visit(GetTransform(), false);
  // Depth restarts in each canvas, so hits are sorted here, before they join results from other
  // canvases.
  std::stable_sort(found.begin(), found.end(), [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
  results.insert(results.end(), found.begin(), found.end());
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> overlay;
  std::vector<Canvas*> world;
  for (Renderer* r : Renderer::ActiveRenderers()) {
    auto* canvas = dynamic_cast<Canvas*>(r);
    if (canvas == nullptr || !canvas->IsRootCanvas()) continue;
    (canvas->_renderMode == RenderMode::WorldSpace ? world : overlay).push_back(canvas);
  }
  // Sorting by serial first and then stably by SortingOrder leaves equal orders in serial order,
  // whatever order ActiveRenderers gives.
  const auto bySerial = [](const Canvas* a, const Canvas* b) { return a->Serial() < b->Serial(); };
  std::sort(overlay.begin(), overlay.end(), bySerial);
  std::stable_sort(overlay.begin(), overlay.end(),
                   [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
  std::sort(world.begin(), world.end(), bySerial);
  overlay.insert(overlay.end(), world.begin(), world.end());
  return overlay;
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* canvas : RootCanvases()) {
    canvas->UpdateRootTransform();
    LayoutRebuilder::Rebuild(canvas->Rect());
  }
}

}  // namespace eng
