#pragma once

#include <functional>

// What start-up asks of the app's other parts (sound, views, widgets, the account choice), which
// fill these in when the app is wired. A hook left empty does nothing, so the title and the main
// scene run with whatever parts the app has. Main thread only.
struct StartupHooks {
  // The sound player: made once, kept across scenes; then the title music.
  std::function<void()> initializeSound;
  std::function<void()> playLoginMusic;
  // The main scene's views and widgets: find and initialise them, then show the main menu and the
  // top bar.
  std::function<void()> initializeMainScene;
  // The account choice; `chosen` runs once a provider is chosen and signed out of.
  std::function<void(std::function<void()> chosen)> showLoginAsAnotherAccount;

  static StartupHooks& Current();
};
