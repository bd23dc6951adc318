#pragma once

class UIChatList;

// Puts the chat and friend popups into the app: their templates in the main scene, the chat
// overlay of the main view, and the links through which the top bar's chat button and the side
// menu's friend button open them. Once, before the app starts.
class SocialScreens {
 public:
  static void Install();
  // Both popup templates, with the running engine.
  static void RegisterTemplates();
  // New chat lines popping in and fading out over the main view, shown with it. Null, with a
  // warning, in a scene without a main view.
  static UIChatList* BuildChatOverlay();
};
