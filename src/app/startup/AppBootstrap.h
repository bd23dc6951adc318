#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/core/ServerStatus.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/sdk/Task.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "protocol.pb.h"

class RemoteConfig;

// The title scene's controller: starts the platform services, reads the server's address from the
// remote configuration, waits for a tap anywhere on the title (or a key), connects and logs in,
// then loads the main scene behind a gauge. Every question and error goes through GameUi. It
// holds the keyboard focus of the title, which a tap anywhere on it gives back.
class AppBootstrap final : public eng::Component,
                           public eng::IPointerClickHandler,
                           public eng::ISelectHandler,
                           public eng::IKeyboardHandler {
 public:
  static constexpr std::string_view TitleScene = "bootstrap";
  static constexpr std::string_view MainScene = "main";
  // The gauge follows the scene load up to here, then fills to the end over FillSeconds.
  static constexpr float LoadHoldProgress = 0.9f;
  static constexpr double FillSeconds = 0.5;
  static constexpr double ActivationDelaySeconds = 0.2;

  // Set by the scene.
  eng::Handle<eng::GameObject> pressAnyKeyObj;
  eng::Handle<eng::GameObject> statusObj;
  eng::Handle<eng::Text> statusText;
  eng::Handle<eng::GameObject> loadingObj;
  eng::Handle<eng::Image> loadingGauge;
  eng::Handle<eng::Text> loadingText;
  eng::Handle<eng::Text> versionText;
  eng::Handle<eng::GameObject> loginAsAnotherAccountBtn;

  // A tap on the title: connects once the address is known; ignored before and after.
  void DoConnect();
  void OnClickLoginAsAnotherAccount();

  bool IsReady() const { return _ready; }
  bool IsConnecting() const { return _connecting; }
  bool IsLoadingMainScene() const { return _loadingMainScene; }

  // When set, the address configured on the game client stays and the remote one is not given to
  // it (local play against a server on this machine).
  static bool KeepClientAddress();
  static void SetKeepClientAddress(bool keep);

  // "server_release_1_2_3_aos" for version 1.2.3, and the key every version falls back to.
  static std::string ServerStatusKey();
  static std::string FallbackServerStatusKey();
  // The server status in use: the version's key, else the fallback key; none when neither holds a
  // value. A value that is no server status counts as none; the fault goes to the platform log.
  static std::optional<Core::ServerStatus> ReadServerStatus(const RemoteConfig& config);
  // "{message}\n{start} ~ {end}", both ends in the device's local time.
  static std::string MaintenanceText(const Core::MaintenanceSchedule& schedule);
  // A time (milliseconds since 1970 UTC) in the device's local time, in the general date and time
  // form of the selected language.
  static std::string FormatLocalDateTime(std::int64_t utcMillis);

  void OnPointerClick(eng::PointerEventData& data) override;
  void OnSelect() override {}
  void OnDeselect() override {}
  void OnKeyDown(int key, int modifiers) override;
  void OnTextInput(const std::string&) override {}
  void OnTextEditing(const std::string&, int) override {}

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void FetchRemoteConfig();
  void OnRemoteConfigFetchCompleted(const sdk::TaskResult<>& task);
  void OnConnectFailed();
  void OnLoginSucceed(const Protocol::LoginRes& res);
  void OnFirebaseSignInFailed(const std::string& msg);
  // The tap prompt (and the account choice when no one is signed in); the next tap connects.
  void WaitForTap();
  void LoadMainScene();
  eng::Routine LoadMainSceneRoutine();

  void ShowStatus(std::string_view key);
  void HideStatus();
  void SetGauge(float value);
  void RefreshVersion();

  bool _ready = false;
  bool _connecting = false;
  bool _loadingMainScene = false;
  EventSubscriptions _events;
};
