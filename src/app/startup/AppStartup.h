#pragma once

#include <filesystem>
#include <functional>
#include <optional>

namespace eng {
class Engine;
}

// How the app runs: in a window or headless, for how long, and which remote configuration it reads.
struct AppOptions {
  bool headless = false;  // the null renderer and no sound device
  double seconds = 0.0;   // then quit; 0: until the window closes (headless: until asked to quit)
  std::filesystem::path remoteConfig;  // empty: the built-in one
  int width = 1280;
  int height = 720;
  // Called by Run once the engine and the screen are made and the title is asked for, before the
  // first frame: a caller that measures or drives the run hangs its frame hooks here.
  std::function<void(eng::Engine&)> watch;
};

// The app's start-up wiring and its run: the services made once, the built-in resources served,
// the scenes registered, then the title scene.
class AppStartup {
 public:
  static constexpr const char* ServerPortVariable = "CARDLANE_SERVER_PORT";
  // A PEM file of certificates to trust for the game server besides the system's (a private server).
  static constexpr const char* CaFileVariable = "CARDLANE_CA_FILE";

  // Once per running engine (later calls do nothing): the event bus, the session, the game client
  // with its requests, pushes and login, sign-in, sounds, pictures, rigs and effects, sorting
  // layers, the remote configuration, the preferences saved on pause and quit, and both scenes.
  static void Wire(const AppOptions& options);

  // Makes the engine, the screen and the sound output, wires the app, loads the title scene and
  // runs frames until quit. Returns the process's exit code.
  static int Run(const AppOptions& options);

  // The port of a game server on this machine that the environment names (local play); none when
  // the variable is unset or holds no port (the latter with a warning).
  static std::optional<int> LocalServerPort();
};
