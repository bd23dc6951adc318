#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/gfx/Rect.h"
#include "platform/math/Vector2.h"

// A piece that the lobby's transient ones (balloons and name tags over the avatars, toasts) are
// not drawn over or under: they move against its edge instead. A transient piece is one itself,
// so that two of them keep apart: the one placed later gives way. Rectangles are in screen
// pixels, as the canvases lay them out.
class UIKeepClear : public eng::Component {
 public:
  // A piece that gives way to the others (set on balloons, name tags and toasts); the fixed
  // pieces (the season panel, the chat overlay) stay where their screen puts them.
  bool transient = false;
  // What the piece's shown children paint, not its own rectangle: a column of rows that grows.
  bool byChildren = false;

  // The shown pieces' rectangles but `except`'s; only the fixed ones when fixedOnly.
  static std::vector<eng::Rect> Areas(const eng::GameObject* except, bool fixedOnly = false);
  // The shortest move of `piece` that takes it off every area and keeps it within bounds; zero
  // when it crosses none, or when no such place lies against the areas' edges.
  static eng::Vector2 Away(const eng::Rect& piece, const std::vector<eng::Rect>& areas, const eng::Rect& bounds);
  // A shown object's rectangle on the screen.
  static eng::Rect OnScreen(const eng::GameObject& object);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }

 private:
  eng::Rect Area() const;
};
