#pragma once

// Hands start-up the app's other pieces: the GameUi over the popups and views, the overlay and
// sound templates, the main scene's camera, views, HUD root and fader, and the start-up hooks
// (sound, views and widgets). Once per running engine, from AppStartup::Wire.
class AppParts {
 public:
  static void Install();
  // Builds the main scene's views: the main camera, the views' canvas with its manager and the
  // main view, the HUD's canvas with its widget manager, and the full-screen fader.
  static void BuildMainSceneViews();
};
