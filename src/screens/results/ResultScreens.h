#pragma once

#include <string_view>

// Puts the result, promotion and reward popups into the app: their templates in the main scene
// and the openers through which the server connection's GameUi shows them. Once, before the app
// starts.
class ResultScreens {
 public:
  static constexpr std::string_view ScenePart = "results";

  static void Install();
  // The popup, reward item and card tile templates, with the running engine.
  static void RegisterTemplates();
};
