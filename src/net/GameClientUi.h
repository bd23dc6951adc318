#pragma once

#include <functional>
#include <string>
#include <string_view>

// What the connection asks of the app's screens: the app installs its implementation at start-up
// (not owned). Until one is installed nothing is shown, so a headless run never blocks on a popup.
class GameClientUi {
 public:
  // The answer of a yes/no popup, numbered as the popup's own result.
  enum class Result { Yes = 0, No = 1 };

  virtual ~GameClientUi() = default;

  // A yes/no message popup with this text; answer runs once, on the main thread, when the player
  // chooses.
  virtual void YesNo(std::string text, std::function<void(Result)> answer) = 0;
  // Closes the views and loads the scene ("bootstrap" is the title scene).
  virtual void ChangeScene(std::string_view name) = 0;

  // The installed one, or null.
  static GameClientUi* Current();
  static void SetCurrent(GameClientUi* ui);

 protected:
  GameClientUi() = default;
  GameClientUi(const GameClientUi&) = default;
  GameClientUi& operator=(const GameClientUi&) = default;
};
