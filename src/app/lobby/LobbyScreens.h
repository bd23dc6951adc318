#pragma once

#include <string_view>

class UILobbyArea;

// The lobby's part of the app: the chat log behind the screen links, the templates of the name
// tags and balloons, and the lobby with its touch area in the main scene.
class LobbyScreens {
 public:
  static constexpr std::string_view NameTagTemplate = "Lobby/UIAvatarNameTag";
  static constexpr std::string_view ChatBalloonTemplate = "Lobby/UIChatBalloon";
  static constexpr std::string_view EmoteBalloonTemplate = "Lobby/UIEmoteBalloon";

  // Once per running engine, before the main scene loads.
  static void Install();
  static void RegisterTemplates();
  // Below the views' canvas, so that the views' and the HUD's buttons take their touches first
  // and only the rest walks.
  static constexpr int AreaCanvasOrder = -10;

  // The lobby in the world (background, walking ground) and, on a screen-space canvas of its own
  // under every other, its touch area: initialized and hidden, as the widget manager does with the
  // HUD's widgets; the main view's entry shows it.
  static UILobbyArea& Build();
};
