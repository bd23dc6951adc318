#pragma once

class AppBootstrap;

// The title scene's objects, built in code: a backdrop with a fan of card pictures, the game's
// name, the tap prompt, the status line, the loading gauge, the version and the other-account
// button, all handed to the scene's AppBootstrap.
class TitleScreen {
 public:
  // Builds the scene in the active scene; the objects wake together when the scene's build ends.
  static AppBootstrap& Build();
};
