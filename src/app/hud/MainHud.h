#pragma once

namespace eng {
class Transform;
}

// The main scene's heads-up widgets, built in code over placeholder art: the top bar, the bottom
// menu with its entries, the side menu, the matchmaking indicator and the notice, with badges on
// the buttons that lead to something to do.
class MainHud {
 public:
  // Builds every widget under the HUD's canvas (the one holding the UIWidgetManager), before the
  // manager initializes them.
  static void Build(eng::Transform& hud);
  // After the manager has initialized and hidden the widgets: shows the bottom menu and the top
  // bar, as the main scene starts with them.
  static void ShowMainWidgets();
};
