#pragma once

#include <string_view>

namespace eng {
class Transform;
}  // namespace eng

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
  // The lobby in the world (background, walking ground) and its touch area as the first, lowest
  // widget of the HUD canvas, `hud` (the one holding the widget manager).
  static void Build(eng::Transform& hud);
  // Build over the scene's widget manager; nothing without one.
  static void BuildInMainScene();
};
