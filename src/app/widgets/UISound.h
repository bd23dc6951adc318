#pragma once

#include <functional>
#include <string>

// How UI components play their tap sounds: a common sound of the sound table by key, on the UI
// channel. The sound player lives beside the widgets and installs itself here; until it does, taps
// are silent.
class UISound {
 public:
  using Player = std::function<void(const std::string& key)>;

  // Replaces the player; an empty one silences the UI.
  static void SetPlayer(Player player);
  static bool HasPlayer();
  // A player that throws is reported; the tap goes on.
  static void Play(const std::string& key);

  static constexpr const char* BasicClick = "basic-click";
  static constexpr const char* BigMenuClick = "big-menu-click";
};
