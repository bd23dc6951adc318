#pragma once

// Puts the mission and event-mission popups into the app: their templates in the main scene and
// the links through which the main view's buttons open them. Once, before the app starts.
class MissionScreens {
 public:
  static void Install();
  // Both popup templates, with the running engine.
  static void RegisterTemplates();
};
