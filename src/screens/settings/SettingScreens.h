#pragma once

// Puts the settings, naming and account screens into the app: their templates in the title and
// main scenes, the side menu's settings entry, the main view's naming entry, and the title
// screen's account choice. Once, before the app starts.
class SettingScreens {
 public:
  static void Install();
  // Every popup template of these screens, with the running engine.
  static void RegisterTemplates();
};
