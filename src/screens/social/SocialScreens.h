#pragma once

// Puts the chat and friend popups into the app: their templates in the main scene and the links
// through which the top bar's chat button and the side menu's friend button open them. Once,
// before the app starts.
class SocialScreens {
 public:
  static void Install();
  // Both popup templates, with the running engine.
  static void RegisterTemplates();
};
