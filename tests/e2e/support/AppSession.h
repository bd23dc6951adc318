#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "e2e/support/TestServer.h"
#include "foundation/BattleTypes.h"
#include "platform/engine/testing/EngineHarness.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Graphics.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/PointerDriver.h"
#include "platform/ui/UISystem.h"

namespace eng {
class GameObject;
class MemorySecureStore;
}  // namespace eng
class AppBootstrap;
class UICard;
class UIMessagePopup;

namespace e2e {

// The client as the executable builds it (the same install calls, data and resource loading), on
// the offscreen renderer and a frame clock of its own, against a game instance of the test server
// that verifies the local sign-in: what the end-to-end tests and the screenshot tool play with.
// Only the outside world is replaced: the window, the credential store and the wall clock's pace.
// One at a time; what it set up goes with it.
class AppSession {
 public:
  using ms = std::chrono::milliseconds;
  // The local sign-in's signing key, which the game instance shares.
  static constexpr const char* SigningKey = "app-session-signing-key-0123456789abcdef";

  struct Options {
    int width = 1280;
    int height = 720;
    // Off: the null renderer of that size, which lays frames out without drawing them.
    bool drawing = true;
    // The app reads its remote configuration from a file in its folder that names the server
    // (RemoteConfigFile, which a test may rewrite), as `cardlane --remote-config PATH` does. Off:
    // it finds the server in the environment, as scripts/play starts it.
    bool remoteConfigFile = false;
    // Off: the test loads the title scene itself, once it has set the outside world up.
    bool loadTitle = true;
    // Reconnection attempts 20 ms apart instead of seconds.
    bool fastReconnection = false;

    // The start-up tests' device: a 1920x1080 screen laid out but not drawn, the server named by
    // the remote configuration, quick reconnections, and the title loaded by the test.
    static Options Configured() { return {1920, 1080, false, true, false, true}; }
  };

  // The options of a game instance the session can play on: its accounts verify the sign-in, and
  // a lone player meets the bot at once. A balance document, when given, is the one logins send.
  static nlohmann::json ServerOptions(const std::string& balanceData = {});

  // Against the game server at port; folder: a fresh data folder for the app (removed when the
  // session ends).
  AppSession(int port, std::filesystem::path folder, Options options);
  AppSession(const ServerInstance& server, int width, int height, std::filesystem::path folder)
      : AppSession(server.Port(), std::move(folder), Options{width, height}) {}
  ~AppSession();
  AppSession(const AppSession&) = delete;
  AppSession& operator=(const AppSession&) = delete;

  eng::EngineHarness& Harness() { return _harness; }
  int Width() const { return _width; }
  int Height() const { return _height; }
  const std::filesystem::path& Folder() const { return _folder; }
  std::filesystem::path RemoteConfigFile() const { return _folder / "remote_config.json"; }

  // Runs frames until done() holds; false when it does not within `limit` of real time. Frames
  // come about once per real millisecond, each 1/64 s of the app's clock. The default limit only
  // catches a client that is stuck: a large window drawn on a loaded or sanitized machine can take
  // a good part of a second a frame, and a wait that passes costs nothing more for it.
  static constexpr ms StuckLimit = ms(120'000);
  bool PumpUntil(const std::function<bool()>& done, ms limit = StuckLimit);
  // Runs frames of no length until done() holds; false when it does not within `limit` of real
  // time. The app's clock stands still, and with it its tweens, timers and ticks, while what the
  // server sends meanwhile is handed over and handled as in any frame: a wait for the server that
  // takes no time of the app's, however slow the machine.
  bool HoldUntil(const std::function<bool()>& done, ms limit = StuckLimit);
  // Runs frames for this long on the app's clock.
  void Run(double seconds) { _harness.StepSeconds(seconds); }

  // Whether frames are drawn (the offscreen renderer) or only laid out (the null renderer, of the
  // same size): long waits for what the rules decide need no pictures. On by default.
  void SetDrawing(bool drawing);
  // The last frame drawn.
  eng::Bitmap Frame();
  // Draws a fresh frame and keeps it as a PNG file.
  void Save(const std::filesystem::path& file);

  // The active UI object of that name; null when none is shown.
  static eng::GameObject* FindShown(std::string_view name);
  static AppBootstrap* Title();
  // The message popup on screen, or null.
  static UIMessagePopup* Message();
  // A tap at a screen point (pixels from the bottom left), handled by the next frame.
  void Tap(eng::Vector2 screen);
  // A tap at the centre of a shown UI object; throws when none of that name is shown.
  void Tap(std::string_view name);
  void Tap(const eng::GameObject& shown);
  // The dearest card resting in the hand that the player's energy pays for, heroes only when
  // asked; null when there is none.
  static UICard* AffordableCard(bool heroesOnly = false);
  // The screen point (pixels from the bottom left) of a world point through the main camera.
  static eng::Vector2 WorldToScreen(eng::Vector3 world);

  // A new player's way to the main view: the title (loaded when the session did not load it), its
  // tap and the yes to making an account, until the main view's answer is applied. Throws saying
  // where it stopped.
  void ReachMainView();
  // The same, then the name typed into the naming popup that the main view opens.
  void EnterAsNewPlayer(const std::string& name);
  // From the main view: the start button and the game-mode popup's button of that kind (Dual, Coop
  // or Practice), up to a running battle. Throws saying where it stopped.
  void StartBattle(BattleType type);

 private:
  void Require(const std::function<bool()>& done, const std::string& what, ms limit = StuckLimit);

  eng::EngineHarness _harness;
  std::optional<eng::Graphics> _graphics;
  // Made after the screen it draws its canvases on.
  std::optional<eng::UISystem> _ui;
  eng::PointerDriver _finger;
  std::shared_ptr<eng::MemorySecureStore> _store;
  std::filesystem::path _folder;
  int _width;
  int _height;
};

}  // namespace e2e
