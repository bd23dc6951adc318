#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ui/ScreenZones.h"

#include "platform/engine/GameObject.h"
#include "platform/gfx/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// What a player would see as broken in a laid-out screen: pieces beyond the screen's edges, text
// that its box cuts or wraps mid-word, neighbours drawn over each other. Rectangles are screen
// pixels from the bottom left, as the last layout placed them.
namespace layout {

// A window a player may have: 16:9 small and large, 4:3, 21:9, and a squarish one.
struct Window {
  int width;
  int height;
};
inline const auto Windows = ::testing::Values(Window{1280, 720}, Window{1920, 1080}, Window{1600, 1200},
                                              Window{2560, 1080}, Window{1000, 800});
inline std::string WindowName(const ::testing::TestParamInfo<Window>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}
inline eng::Rect Screen(Window window) {
  return {0.0f, 0.0f, static_cast<float>(window.width), static_cast<float>(window.height)};
}
// A screen zone of that window, in pixels.
inline eng::Rect Zone(eng::Rect (*zone)(eng::Vector2), Window window) {
  const float scale = static_cast<float>(window.height) / ScreenZones::Height;
  const eng::Vector2 canvas{static_cast<float>(window.width) / scale, ScreenZones::Height};
  const eng::Rect r = zone(canvas);
  return {(r.x + canvas.x * 0.5f) * scale, (r.y + canvas.y * 0.5f) * scale, r.width * scale, r.height * scale};
}

// A line of text is about this many font sizes high.
inline constexpr float LineHeight = 1.2f;

inline eng::Rect OnScreen(const eng::GameObject& object) {
  const auto corners = object.GetComponent<eng::RectTransform>()->GetWorldCorners();
  return eng::Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
}

// "Canvas/Bar/Name": enough of the path to tell two buttons of the same name apart.
inline std::string PathOf(const eng::GameObject& object) {
  std::string path = object.Name();
  for (const eng::Transform* up = object.GetTransform().Parent(); up; up = up->Parent()) {
    path = up->GetGameObject().Name() + "/" + path;
  }
  return path;
}

// Whether `inner` lies inside `outer`, with half a pixel of rounding either way.
inline bool Inside(const eng::Rect& inner, const eng::Rect& outer) {
  constexpr float slack = 0.5f;
  return inner.xMin() >= outer.xMin() - slack && inner.yMin() >= outer.yMin() - slack &&
         inner.xMax() <= outer.xMax() + slack && inner.yMax() <= outer.yMax() + slack;
}

inline bool Overlap(const eng::Rect& a, const eng::Rect& b) {
  constexpr float slack = 0.5f;
  return a.xMax() > b.xMin() + slack && b.xMax() > a.xMin() + slack && a.yMax() > b.yMin() + slack &&
         b.yMax() > a.yMin() + slack;
}

// The shown texts under root that do not fit their box: a box less than two lines high must hold
// the text unwrapped, a taller one its wrapped height.
inline std::vector<std::string> UnfitTexts(const eng::GameObject& root) {
  std::vector<std::string> unfit;
  for (const eng::Text* text : root.GetComponentsInChildren<eng::Text>()) {
    if (text->GetText().empty() || !text->IsActiveAndEnabled()) continue;
    const eng::Vector2 box = text->Rect().Size();
    const bool oneLine = box.y < 2.0f * LineHeight * text->FontSize() * text->LineSpacing();
    const float needed = oneLine ? text->PreferredWidth() : text->PreferredHeight();
    const float room = oneLine ? box.x : box.y;
    if (needed > room + 0.5f) {
      unfit.push_back(PathOf(text->GetGameObject()) + " \"" + text->GetText() + "\" needs " + std::to_string(needed) +
                      ", has " + std::to_string(room));
    }
  }
  return unfit;
}

// What is drawn of an object: its rectangle cut to every masking ancestor's; empty when a mask
// hides all of it (a list's rows scrolled out of its view).
inline eng::Rect Drawn(const eng::GameObject& object) {
  eng::Rect drawn = OnScreen(object);
  for (const eng::Transform* up = object.GetTransform().Parent(); up; up = up->Parent()) {
    const eng::GameObject& above = up->GetGameObject();
    if (!above.GetComponent<eng::RectMask>() || !above.GetComponent<eng::RectTransform>()) continue;
    const eng::Rect mask = OnScreen(above);
    const float xMin = std::max(drawn.xMin(), mask.xMin());
    const float yMin = std::max(drawn.yMin(), mask.yMin());
    const float xMax = std::min(drawn.xMax(), mask.xMax());
    const float yMax = std::min(drawn.yMax(), mask.yMax());
    if (xMax <= xMin || yMax <= yMin) return {};
    drawn = eng::Rect::MinMaxRect(xMin, yMin, xMax, yMax);
  }
  return drawn;
}

// The shown graphics under root whose drawn part reaches beyond `area`. A graphic that covers
// all of the area is its backdrop and is passed over when `backdrops` is false.
inline std::vector<std::string> Outside(const eng::GameObject& root, const eng::Rect& area, bool backdrops = true) {
  std::vector<std::string> outside;
  for (const eng::Graphic* graphic : root.GetComponentsInChildren<eng::Graphic>()) {
    // Particles have no rectangle: they may spill over, as effects do.
    if (!graphic->IsActiveAndEnabled() || !graphic->GetGameObject().GetComponent<eng::RectTransform>()) continue;
    const eng::Rect drawn = Drawn(graphic->GetGameObject());
    if (drawn.width <= 0.0f || drawn.height <= 0.0f) continue;
    if (!backdrops && Inside(area, drawn)) continue;
    if (!Inside(drawn, area)) outside.push_back(PathOf(graphic->GetGameObject()));
  }
  return outside;
}

// Where an object puts paint: a text's lines within its box as its alignment places them, a
// graphic's whole rectangle, and for a holder of other pieces what they paint together (empty
// when nothing of it is shown).
inline eng::Rect Ink(const eng::GameObject& object) {
  const eng::Rect box = OnScreen(object);
  const eng::Text* text = object.GetComponent<eng::Text>();
  if (!text || !text->IsActiveAndEnabled()) {
    const eng::Graphic* graphic = object.GetComponent<eng::Graphic>();
    if (graphic && graphic->IsActiveAndEnabled()) return box;
    bool any = false;
    eng::Rect all;
    const eng::Transform& t = object.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
      const eng::GameObject& child = t.GetChild(i).GetGameObject();
      if (!child.ActiveInHierarchy() || !child.GetComponent<eng::RectTransform>()) continue;
      const eng::Rect part = Ink(child);
      if (part.width <= 0.0f && part.height <= 0.0f) continue;
      all = any ? eng::Rect::MinMaxRect(std::min(all.xMin(), part.xMin()), std::min(all.yMin(), part.yMin()),
                                        std::max(all.xMax(), part.xMax()), std::max(all.yMax(), part.yMax()))
                : part;
      any = true;
    }
    return all;
  }
  const eng::Vector2 local = text->Rect().Size();
  if (local.x <= 0.0f || local.y <= 0.0f) return box;
  const float scale = box.width / local.x;
  const float width = std::min(text->PreferredWidth(), local.x) * scale;
  const float height = std::min(text->PreferredHeight(), local.y) * scale;
  const int anchor = static_cast<int>(text->Alignment());
  const float column = static_cast<float>(anchor % 3) * 0.5f;  // left, centre, right
  const float row = static_cast<float>(anchor / 3) * 0.5f;     // upper, middle, lower
  const float x = box.xMin() + (box.width - width) * column;
  const float y = box.yMax() - height - (box.height - height) * row;
  return {x, y, width, height};
}

// The pairs among the shown direct children of parent whose paint partly crosses: one piece laid
// over another wholly (an icon on its panel, a gauge's fill in its back) is meant; a piece cut by
// its neighbour's edge is not.
inline std::vector<std::string> CrossingChildren(const eng::GameObject& parent) {
  std::vector<const eng::GameObject*> shown;
  const eng::Transform& t = parent.GetTransform();
  for (std::size_t i = 0; i < t.ChildCount(); ++i) {
    const eng::GameObject& child = t.GetChild(i).GetGameObject();
    if (child.ActiveInHierarchy() && child.GetComponent<eng::RectTransform>()) shown.push_back(&child);
  }
  std::vector<std::string> pairs;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      const eng::Rect a = Ink(*shown[i]);
      const eng::Rect b = Ink(*shown[j]);
      if (Overlap(a, b) && !Inside(a, b) && !Inside(b, a)) pairs.push_back(shown[i]->Name() + " x " + shown[j]->Name());
    }
  }
  return pairs;
}

// The pairs among the shown direct children of parent whose rectangles cross; a child that
// covers the whole parent (its background) crosses nothing.
inline std::vector<std::string> OverlappingChildren(const eng::GameObject& parent) {
  std::vector<const eng::GameObject*> shown;
  const eng::Transform& t = parent.GetTransform();
  const eng::Rect whole = OnScreen(parent);
  for (std::size_t i = 0; i < t.ChildCount(); ++i) {
    const eng::GameObject& child = t.GetChild(i).GetGameObject();
    if (!child.ActiveInHierarchy() || !child.GetComponent<eng::RectTransform>()) continue;
    if (Inside(whole, OnScreen(child))) continue;
    shown.push_back(&child);
  }
  std::vector<std::string> pairs;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      if (Overlap(OnScreen(*shown[i]), OnScreen(*shown[j]))) pairs.push_back(shown[i]->Name() + " x " + shown[j]->Name());
    }
  }
  return pairs;
}

}  // namespace layout
