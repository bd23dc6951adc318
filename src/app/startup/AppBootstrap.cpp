/*
 * Runs the title screen from launch to the main scene. Awake prepares language, sound, balance
 * data and SDKs; Start checks the platform services and fetches the remote configuration, which
 * supplies the server address. Only then does a tap or key connect, and the outcome comes back
 * through the event bus as a login, a failed connection or a failed sign-in. A login leads to the
 * loading gauge and the main scene, while failures lead to dialogs. Asynchronous callbacks that
 * need this object hold a handle and test it, since the scene may be gone when they run.
 */
#include "app/startup/AppBootstrap.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/startup/PlatformDependencies.h"
#include "app/startup/RemoteConfig.h"
#include "app/startup/StartupHooks.h"
#include "app/startup/VersionUtils.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "foundation/utils/TimeUtils.h"
#include "net/GameClient.h"
#include "net/GameClientLogin.h"
#include "net/GameUi.h"
#include "net/sdk/Auth.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Log.h"
#include "platform/core/NetFormat.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadWorker.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/ui/EventSystem.h"

namespace {

// Lives outside the component, so the choice survives a reload of the title scene. While set, the
// configured server address is not applied.
bool keepClientAddress = false;

std::string Text(std::string_view key) { return Localization::Current().Get(key); }

// An object that is unset or already destroyed is passed over, so a scene may leave such fields
// empty.
void SetActive(const eng::Handle<eng::GameObject>& object, bool active) {
  if (eng::GameObject* target = object.Get()) target->SetActive(active);
}

void SetText(const eng::Handle<eng::Text>& label, std::string text) {
  if (eng::Text* target = label.Get()) target->SetText(std::move(text));
}

// A missing value and an unreadable one both give nothing, but only the unreadable one is logged.
std::optional<Core::ServerStatus> ReadStatusValue(const RemoteConfig& config, const std::string& key) {
  const std::string value = config.GetString(key);
  if (value.empty()) return std::nullopt;
  try {
    return nlohmann::json::parse(value).get<Core::ServerStatus>();
  } catch (const std::exception& e) {
    // No status at all, so that a broken version-specific value falls back to the shared one.
    eng::Log::Platform(eng::LogLevel::Warning, "remote configuration: " + key + " is no server status: " + e.what());
    return std::nullopt;
  }
}

}  // namespace

bool AppBootstrap::KeepClientAddress() { return keepClientAddress; }
void AppBootstrap::SetKeepClientAddress(bool keep) { keepClientAddress = keep; }

// Dots in the version become underscores: version 1.2.3 with app type "x" gives
// "server_x_1_2_3_aos".
std::string AppBootstrap::ServerStatusKey() {
  std::string version = eng::AppVersion;
  std::replace(version.begin(), version.end(), '.', '_');
  return FallbackServerStatusKey() + "_" + version + "_aos";
}

std::string AppBootstrap::FallbackServerStatusKey() { return "server_" + VersionUtils::AppType(); }

// The entry for this exact version wins over the shared one, so a single version can be sent to
// another server.
std::optional<Core::ServerStatus> AppBootstrap::ReadServerStatus(const RemoteConfig& config) {
  if (auto status = ReadStatusValue(config, ServerStatusKey())) return status;
  return ReadStatusValue(config, FallbackServerStatusKey());
}

std::string AppBootstrap::FormatLocalDateTime(std::int64_t utcMillis) {
  // Rounds down for times before 1970 too, where integer division would round towards zero: -1500
  // ms gives -1 with remainder -500, hence -2 seconds.
  const std::time_t seconds = static_cast<std::time_t>(utcMillis / 1000 - (utcMillis % 1000 < 0 ? 1 : 0));
  std::tm local{};
  // Converts to the device's time zone, so players read maintenance times on their own clock.
  localtime_r(&seconds, &local);
  // Hours 0 and 12 both show as 12, and 13 shows as 1.
  const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  const bool pm = local.tm_hour >= 12;
  // Five past two in the afternoon on 5 March 2024 reads "2024-03-05 오후 2:05:00" in Korean and
  // "3/5/2024 2:05:00 PM" in other languages.
  if (Localization::Current().Language() == Localization::Korean) {
    return eng::NetFormat::Format("{0}-{1:00}-{2:00} {3} {4}:{5:00}:{6:00}", local.tm_year + 1900, local.tm_mon + 1,
                                  local.tm_mday, pm ? "오후" : "오전", hour12, local.tm_min, local.tm_sec);
  }
  return eng::NetFormat::Format("{0}/{1}/{2} {3}:{4:00}:{5:00} {6}", local.tm_mon + 1, local.tm_mday,
                                local.tm_year + 1900, hour12, local.tm_min, local.tm_sec, pm ? "PM" : "AM");
}

std::string AppBootstrap::MaintenanceText(const Core::MaintenanceSchedule& schedule) {
  return schedule.message + "\n" + FormatLocalDateTime(schedule.startTime) + " ~ " + FormatLocalDateTime(schedule.endTime);
}

void AppBootstrap::Awake() {
  // The language comes first because texts shown later in start-up are looked up in it.
  Localization::Current().Load(Localization::LanguageFor(Localization::DeviceLanguage()));
  eng::Time::SetTargetFrameRate(60);
  StartupHooks& hooks = StartupHooks::Current();
  // Both hooks are optional, and sound is initialized before the login music is asked for.
  if (hooks.initializeSound) hooks.initializeSound();
  if (hooks.playLoginMusic) hooks.playLoginMusic();

  SetActive(pressAnyKeyObj, false);
  SetActive(loadingObj, false);
  SetGauge(0.0f);
  SetActive(statusObj, false);
  SetText(statusText, {});
  RefreshVersion();
  SetActive(loginAsAnotherAccountBtn, false);

  EventBus& bus = EventBus::Instance();
  // These handlers capture the bare this pointer, so OnDestroy must clear _events before the
  // object goes away.
  _events.Add(bus.connectFailed.Subscribe([this] { OnConnectFailed(); }));
  _events.Add(bus.loginSucceed.Subscribe([this](const Protocol::LoginRes& res) { OnLoginSucceed(res); }));
  _events.Add(bus.firebaseSignInFailed.Subscribe([this](const std::string& msg) { OnFirebaseSignInFailed(msg); }));

  MainThreadWorker::Initialize();
  if (BalanceDataManager* balance = BalanceDataManager::Instance()) {
    // The client is initialized only after the balance data has loaded, and even if this screen is
    // gone by then; only the version label needs the handle.
    balance->Load()->OnSuccess([self = eng::Handle<AppBootstrap>(this)] {
      GameClient::Instance().Initialize();
      if (self) self->RefreshVersion();
    });
  } else {
    eng::Log::Platform(eng::LogLevel::Error, "start-up: no balance data is registered");
  }

  sdk::AttributionConfig attribution = sdk::AttributionConfig::FromSettings();
  // Set after FromSettings, so these values override whatever the settings hold.
  attribution.environment = sdk::AttributionEnvironment::Production;
  attribution.logLevel = sdk::AttributionLogLevel::Suppress;
  attribution.logCallback = [](std::string_view) {};
  sdk::Attribution::Current().Start(attribution);

  sdk::SocialSdk& social = sdk::SocialSdk::Current();
  // The SDK may already be initialized when the title scene is entered again, for instance after a
  // maintenance notice; then it only needs activating.
  if (social.IsInitialized()) {
    social.ActivateApp();
  } else {
    social.Initialize([] {
      sdk::SocialSdk& initialized = sdk::SocialSdk::Current();
      // The callback also runs when initialization did not succeed, so the state is checked again
      // before activating.
      if (initialized.IsInitialized()) {
        initialized.ActivateApp();
      } else {
        GameUi::Current().ShowError("Failed to initialize the social SDK");
      }
    });
  }
}

void AppBootstrap::Start() {
  eng::EventSystem::Current().SetSelectedGameObject(&GetGameObject());
  ShowStatus("CONTEXT_BOOTSTRAP_STATUS_INITIALIZE");
  // On any status but Available the chain ends with an error: _ready stays false, and taps do
  // nothing.
  PlatformDependencies::Current().CheckAndFixDependenciesAsync(
      [self = eng::Handle<AppBootstrap>(this)](DependencyStatus status) {
        if (!self) return;
        if (status == DependencyStatus::Available) {
          self->FetchRemoteConfig();
        } else {
          GameUi::Current().ShowError("Could not resolve all platform service dependencies: " +
                                      PlatformDependencies::StatusName(status));
        }
      });
}

// The bus outlives this scene, and a handler left on it would call into a destroyed object.
void AppBootstrap::OnDestroy() { _events.Clear(); }

void AppBootstrap::FetchRemoteConfig() {
  ShowStatus("CONTEXT_BOOTSTRAP_STATUS_GET_REMOTE_CONFIG");
  try {
    // An exception from starting the fetch ends in a plain error message, while a fetch that fails
    // later offers a retry in OnRemoteConfigFetchCompleted.
    RemoteConfig::Current().FetchAsync(std::chrono::seconds(0),
                                       [self = eng::Handle<AppBootstrap>(this)](const sdk::TaskResult<>& task) {
                                         if (self) self->OnRemoteConfigFetchCompleted(task);
                                       });
  } catch (const std::exception& e) {
    GameUi::Current().ShowError(e.what());
  }
}

void AppBootstrap::OnRemoteConfigFetchCompleted(const sdk::TaskResult<>& task) {
  HideStatus();
  if (task.IsCanceled() || task.IsFaulted()) {
    const char* key = task.IsCanceled() ? "CONTEXT_BOOTSTRAP_ERROR_REMOTE_CONFIG_CANCELED"
                                        : "CONTEXT_BOOTSTRAP_ERROR_REMOTE_CONFIG_FAULTED";
    if (task.IsFaulted()) {
      // A fault can nest several errors, so they are flattened and each is logged; the player sees
      // one general message.
      for (const sdk::TaskError& error : task.Error().Flatten()) {
        eng::Log::Platform(eng::LogLevel::Warning, "remote configuration: " + error.message);
      }
    }
    // Confirming starts the fetch again, and this repeats until a fetch completes.
    GameUi::Current().Confirm(Text(key), [self = eng::Handle<AppBootstrap>(this)] {
      if (self) self->FetchRemoteConfig();
    });
    return;
  }

  RemoteConfig& config = RemoteConfig::Current();
  // Newly fetched values take effect only once activated; after any other status, the values
  // already active are read below.
  if (config.LastFetchStatus() == RemoteConfigFetchStatus::Success) config.Activate();

  const std::optional<Core::ServerStatus> status = ReadServerStatus(config);
  // Without a server there is nothing to connect to, so this returns before _ready is set and the
  // title accepts no tap.
  if (!status || *status == Core::ServerStatus::Null) {
    GameUi::Current().ShowError(Text("ERROR_NO_SERVER_CONFIG"));
    return;
  }
  // The address has to be in place before DoConnect can run, which the _ready flag below ensures.
  if (!keepClientAddress) GameClient::Instance().SetAddress(status->host, status->port);

  _ready = true;
  WaitForTap();
}

void AppBootstrap::WaitForTap() {
  // This is also where a declined reconnection returns, so the flag is cleared to let DoConnect
  // accept the next tap.
  _connecting = false;
  HideStatus();
  SetActive(pressAnyKeyObj, true);
  const bool canChoose = static_cast<bool>(StartupHooks::Current().showLoginAsAnotherAccount);
  // Offered only when a hook can show the choice and no user is signed in yet.
  SetActive(loginAsAnotherAccountBtn, canChoose && !SDK::Auth::CurrentUser().has_value());
}

void AppBootstrap::DoConnect() {
  // Ignores taps before the server address is known and repeated taps during an attempt.
  // _connecting stays set after a successful login too, so a late tap cannot connect again.
  if (_connecting || !_ready) return;
  _connecting = true;
  SetActive(pressAnyKeyObj, false);
  SetActive(loginAsAnotherAccountBtn, false);
  GameClient::Instance().Connect();
  ShowStatus("CONTEXT_BOOTSTRAP_STATUS_CONNECT");
}

void AppBootstrap::OnClickLoginAsAnotherAccount() {
  const auto& show = StartupHooks::Current().showLoginAsAnotherAccount;
  if (!show) return;
  // The hook decides when to call back, and connecting goes through DoConnect so that its guards
  // still apply.
  show([self = eng::Handle<AppBootstrap>(this)] {
    if (self) self->DoConnect();
  });
}

void AppBootstrap::OnPointerClick(eng::PointerEventData&) { DoConnect(); }
void AppBootstrap::OnKeyDown(int, int) { DoConnect(); }

void AppBootstrap::OnLoginSucceed(const Protocol::LoginRes& res) {
  // A new account on a sign-in with a linked provider means no existing user was found for it; the
  // player must confirm that before the main scene loads.
  if (res.isnew() && SDK::Auth::HasLinkedProvider()) {
    GameUi::Current().Confirm(Text("CONTEXT_MESSAGE_POPUP_NOT_FOUND_USER"), [self = eng::Handle<AppBootstrap>(this)] {
      if (self) self->LoadMainScene();
    });
    return;
  }
  LoadMainScene();
}

void AppBootstrap::LoadMainScene() {
  // A second login (a reconnection while the gauge fills) must not start a second load.
  if (_loadingMainScene) return;
  _loadingMainScene = true;
  StartCoroutine(LoadMainSceneRoutine());
}

eng::Routine AppBootstrap::LoadMainSceneRoutine() {
  HideStatus();
  SetActive(loadingObj, true);
  const std::shared_ptr<eng::AsyncOperation> load = eng::SceneManager::LoadSceneAsync(MainScene);
  // Holds the finished scene back, otherwise it could replace the title before the gauge has
  // filled.
  load->SetAllowSceneActivation(false);
  // Stops at LoadHoldProgress rather than waiting for IsDone, because the load may not complete
  // while activation is held.
  while (!load->IsDone() && load->Progress() < LoadHoldProgress) {
    SetGauge(load->Progress());
    co_await eng::NextFrame();
  }
  double elapsed = 0.0;
  do {
    elapsed += eng::Time::DeltaTime();
    // Fills the last tenth by time instead of load progress. If LoadHoldProgress were 0.9, half of
    // FillSeconds would give 0.95; the last pass overshoots FillSeconds, and min caps it at 1.
    const float value = std::min(1.0f, LoadHoldProgress + static_cast<float>(elapsed / FillSeconds) * 0.1f);
    SetGauge(value);
    SetText(loadingText, eng::NetFormat::Format(value, "P0"));
    co_await eng::NextFrame();
  } while (elapsed <= FillSeconds);
  // Leaves the filled gauge on screen for a moment before the held scene is let in.
  co_await eng::WaitForSeconds(ActivationDelaySeconds);
  load->SetAllowSceneActivation(true);
}

void AppBootstrap::OnConnectFailed() {
  Core::MaintenanceSchedule schedule;
  // A failed connection is first checked against the maintenance schedule in the configuration, at
  // the client's current time.
  if (const auto status = ReadServerStatus(RemoteConfig::Current())) {
    schedule = status->GetMaintenanceSchedule(TimeUtils::GetCurrentClientTick());
  }
  if (schedule != Core::MaintenanceSchedule::Null) {
    // Returning to the title scene runs the whole start-up again, including a fresh fetch of the
    // server status.
    GameUi::Current().Confirm(MaintenanceText(schedule), [] { GameUi::Current().ChangeScene(TitleScene); });
    return;
  }
  GameUi::Current().YesNo(Text("CONTEXT_BOOTSTRAP_ERROR_CONNECT_FAILED"),
                          [self = eng::Handle<AppBootstrap>(this)](GameClientUi::Result result) {
                            if (result == GameClientUi::Result::Yes) {
                              // Retries directly, since DoConnect would refuse while _connecting
                              // is still set.
                              GameClient::Instance().Connect();
                            } else if (self) {
                              // Not now: the title offers its tap again rather than a dead screen.
                              self->WaitForTap();
                            }
                          });
}

void AppBootstrap::OnFirebaseSignInFailed(const std::string& msg) {
  const std::string text = Localization::Current().GetFormat("CONTEXT_BOOTSTRAP_ERROR_AUTH_FAILED", msg);
  // Yes creates an anonymous user; any other answer signs out and connects again. Neither branch
  // touches this screen, so no handle is captured.
  GameUi::Current().YesNo(text, [](GameClientUi::Result result) {
    if (result == GameClientUi::Result::Yes) {
      GameClientLogin::Instance().CreateNewUserAsAnonymously();
    } else {
      SDK::Auth::SignOut();
      GameClient::Instance().Connect();
    }
  });
}

void AppBootstrap::ShowStatus(std::string_view key) {
  SetActive(statusObj, true);
  SetText(statusText, Text(key));
}

void AppBootstrap::HideStatus() {
  SetActive(statusObj, false);
  SetText(statusText, {});
}

// Zero or less resets the gauge, as Awake does. Otherwise the larger value stays: at 0.6, a report
// of 0.4 changes nothing and 0.7 moves it on.
void AppBootstrap::SetGauge(float value) {
  eng::Image* gauge = loadingGauge.Get();
  if (!gauge) return;
  // The gauge only ever moves forward, whatever the load reports.
  gauge->SetFillAmount(value <= 0.0f ? 0.0f : std::max(gauge->FillAmount(), value));
}

void AppBootstrap::RefreshVersion() { SetText(versionText, VersionUtils::GetVersion()); }
