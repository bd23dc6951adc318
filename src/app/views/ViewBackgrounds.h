#pragma once

// The menu views' own backdrops: a slowly scrolling tiled pattern for each, on a canvas of their
// own between the world and the sliding views. A backdrop stays put while its view slides in and
// shows once the slide is nearly done, so the moving view never drags its backdrop along.
class ViewBackgrounds {
 public:
  // Builds the canvas and one background for each menu view (cards, loot boxes, shop, ranks), each
  // hidden until its view comes. The main view and the battle have none: the lobby and the
  // battleground are drawn behind them.
  static void Build();
};
