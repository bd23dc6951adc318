#pragma once

#include "platform/engine/Subscription.h"

namespace eng {

// Hooks the UI into the frame: the input step pumps SDL's events (when a video driver runs) and
// hands the queued input to the event system; the layout step lays out every canvas; the render
// step draws the screen-space canvases over the world, by sorting order. Make it after Graphics.
class UISystem {
 public:
  UISystem();
  ~UISystem();
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  // Moves SDL's pending events into the event system; a window's close asks the engine to quit.
  static void PumpSdlEvents();

 private:
  Subscription _input;
  Subscription _layout;
  Subscription _overlay;
};

}  // namespace eng
