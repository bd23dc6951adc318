#pragma once

// Puts the player popups into the app: the emote picker, the profile, the report and the avatar
// choice, as templates of the main scene and behind the links of the HUD, the battle screen and
// the result popups. Once, before the app starts.
class ProfileScreens {
 public:
  static void Install();
  // The four popup templates, with the running engine.
  static void RegisterTemplates();
};
