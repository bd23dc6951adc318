/*
 * Runs the client on an engine of its own, with an offscreen or a null renderer, and plays it
 * through taps on named objects. Everything advances by frames: PumpUntil steps the engine and
 * tests a condition after each step, and Require turns a timeout into an exception. The entry
 * methods alternate taps with such waits, so a tap comes only once its target is there.
 * EnterAsNewPlayer goes through ReachMainView, and StartBattle needs the lobby where that ends.
 * Set-up writes process-wide state, so two sessions alive at once would overwrite each other's.
 */
#include "e2e/support/AppSession.h"

#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "app/hud/HudLinks.h"
#include "app/startup/AppBootstrap.h"
#include "app/startup/AppScenes.h"
#include "app/startup/AppStartup.h"
#include "app/startup/RemoteConfig.h"
#include "app/startup/StartupHooks.h"
#include "app/ui/AppGameUi.h"
#include "app/ui/ScreenLinks.h"
#include "app/ui/UIMessagePopup.h"
#include "app/views/ViewManager.h"
#include "battle/presentation/hand/UIBattleControls.h"
#include "battle/presentation/hand/UICard.h"
#include "battle/presentation/hand/UICardSlot.h"
#include "battle/simulation/Battle.h"
#include "e2e/support/Reconnection.h"
#include "net/GameClient.h"
#include "net/GameUi.h"
#include "net/LocalAuthInfo.h"
#include "net/Session.h"
#include "platform/core/AppPaths.h"
#include "platform/core/FileIO.h"
#include "platform/core/MemorySecureStore.h"
#include "platform/core/WorkerThread.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/NullRenderer.h"
#include "platform/gfx/OffscreenRenderer.h"
#include "platform/sdk/AuthService.h"
#include "platform/sdk/Settings.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "screens/ClientScreens.h"
#include "screens/results/ResultLinks.h"
#include "screens/settings/UINameChangePopup.h"

namespace e2e {

// The key is the one the constructor puts in the client's environment; the two must match for the
// server to accept the client's ID tokens. An empty `balanceData` leaves the entry out altogether.
nlohmann::json AppSession::ServerOptions(const std::string& balanceData) {
  nlohmann::json accounts = {{"key", SigningKey}, {"battles", {{"botDelayMs", 0}}}};
  if (!balanceData.empty()) accounts["balanceData"] = balanceData;
  return {{"accounts", accounts}};
}

AppSession::AppSession(int port, std::filesystem::path folder, Options options)
    : _store(std::make_shared<eng::MemorySecureStore>()),
      _folder(std::move(folder)),
      _width(options.width),
      _height(options.height) {
  if (options.drawing) {
    _graphics.emplace(std::make_unique<eng::OffscreenRenderer>(_width, _height));
  } else {
    _graphics.emplace(std::make_unique<eng::NullRenderer>(_width, _height));
  }
  _ui.emplace();
  _harness.Clock().SetUnixMillis(eng::SystemClock().UnixMillis());  // tokens expire by the wall clock
  // Whatever the folder held is deleted here and again in the destructor, so it must be used for
  // nothing else. Starting empty keeps an earlier run's saved identity from turning the new player
  // into a known one.
  std::filesystem::remove_all(_folder);
  std::filesystem::create_directories(_folder);
  eng::AppPaths::SetDataFolder(_folder);
  AppOptions app;
  app.headless = true;
  app.width = _width;
  app.height = _height;
  // What scripts/play hands the executable: the local server's port and the shared signing key;
  // or instead of the port, the remote configuration's file.
  ::setenv(sdk::Settings::AuthKeyVariable, SigningKey, 1);
  // The port variable is removed in this branch because one inherited from the process's
  // environment would otherwise stand beside the file as a second source of the address.
  if (options.remoteConfigFile) {
    ::unsetenv(AppStartup::ServerPortVariable);
    AppBootstrap::SetKeepClientAddress(false);
    eng::FileIO::WriteText(RemoteConfigFile(),
                           nlohmann::json{{"server_release", {{"host", "127.0.0.1"}, {"port", port}}}}.dump());
    app.remoteConfig = RemoteConfigFile();
  } else {
    ::setenv(AppStartup::ServerPortVariable, std::to_string(port).c_str(), 1);
  }
  // The desktop's keyring is the outside world: the credentials stay in memory.
  LocalAuthInfo::SetStore(_store);
  // A sign-in service set by an earlier client in the same process must not still be current when
  // the wiring runs.
  sdk::AuthService::SetCurrent(nullptr);

  // As src/main.cpp does: the layers above the app register their screens, then the app starts.
  ClientScreens::Install();
  AppStartup::Wire(app);
  if (options.fastReconnection) GameClient::Instance().SetConnectionOptions(FastReconnection());
  // With `loadTitle` off no scene is loaded here; ReachMainView loads the title itself when it is
  // not the active scene.
  if (options.loadTitle) eng::SceneManager::LoadScene(AppBootstrap::TitleScene);
}

AppSession::~AppSession() {
  eng::EventSystem::Current().Reset();
  // The workers finish while the stores, links and folder they could reach are still in place.
  eng::WorkerThread::JoinAll();
  GameUi::SetCurrent(nullptr);
  ScreenLinks::Reset();
  ResultLinks::Reset();
  HudLinks::Reset();
  AppGameUi::ResultOpeners() = {};
  StartupHooks::Current() = {};
  AppScenes::ClearParts();
  RemoteConfig::SetCurrent(nullptr);
  Session::SetCredentialStore(nullptr);
  LocalAuthInfo::SetStore(nullptr);
  AppBootstrap::SetKeepClientAddress(false);
  ::unsetenv(AppStartup::ServerPortVariable);
  eng::AppPaths::SetDataFolder({});
  std::error_code ignored;
  std::filesystem::remove_all(_folder, ignored);
}

// Steps before it looks, so a condition that already holds still costs a frame and a zero limit
// still gives one look. The limit is real time on the steady clock, not the engine's time, and the
// 1 ms sleep leaves the processor to other threads between frames. `done` runs once a frame, so it
// may also act, such as playing a card, while it waits.
bool AppSession::PumpUntil(const std::function<bool()>& done, ms limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    _harness.Step();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(ms(1));
  }
}

// A frame length of 0 lets the engine go on stepping, and so `done` be polled, without game time
// passing. The former length is put back whether the condition came or the limit ran out.
bool AppSession::HoldUntil(const std::function<bool()>& done, ms limit) {
  const double frame = _harness.FrameSeconds();
  _harness.SetFrameSeconds(0.0);
  const bool held = PumpUntil(done, limit);
  _harness.SetFrameSeconds(frame);
  return held;
}

// `what` ends the sentence "the client stopped before ...", so it names the awaited event, as "the
// main view" does.
void AppSession::Require(const std::function<bool()>& done, const std::string& what, ms limit) {
  if (!PumpUntil(done, limit)) throw std::runtime_error("the client stopped before " + what);
}

void AppSession::SetDrawing(bool drawing) {
  // Asking for the mode already in use must cost nothing, as the swap below rebuilds both the
  // renderer and the UI system.
  if (drawing == (_graphics->Output().Kind() == eng::RendererKind::Offscreen)) return;
  // The UI system goes before the graphics and returns after them, the same order as in the
  // constructor. The size stays the same, so tap positions keep their meaning across the swap.
  _ui.reset();
  _graphics.reset();
  if (drawing) {
    _graphics.emplace(std::make_unique<eng::OffscreenRenderer>(_width, _height));
  } else {
    _graphics.emplace(std::make_unique<eng::NullRenderer>(_width, _height));
  }
  _ui.emplace();
}

eng::Bitmap AppSession::Frame() { return _graphics->Output().ReadPixels(); }

void AppSession::Save(const std::filesystem::path& file) {
  // One more frame brings the latest changes into the picture; it also means that saving moves the
  // client on by a frame.
  _harness.Step();
  std::filesystem::create_directories(file.parent_path());
  Frame().SavePng(file.string());
}

AppBootstrap* AppSession::Title() { return eng::Object::FindObjectOfType<AppBootstrap>(); }

UIMessagePopup* AppSession::Message() { return eng::Object::FindObjectOfType<UIMessagePopup>(); }

// Sees only objects with a RectTransform. When several share the name, the first one the search
// yields wins.
eng::GameObject* AppSession::FindShown(std::string_view name) {
  for (eng::RectTransform* rect : eng::Object::FindObjectsOfType<eng::RectTransform>()) {
    if (rect->GetGameObject().Name() == name) return &rect->GetGameObject();
  }
  return nullptr;
}

void AppSession::Tap(eng::Vector2 screen) {
  _finger.Tap(screen);
  _harness.Step();
}

// Does not wait for the object: it throws if the name is not shown after one frame, so anything
// that comes later needs a Require first.
void AppSession::Tap(std::string_view name) {
  _harness.Step();  // laid out
  const eng::GameObject* object = FindShown(name);
  if (!object) throw std::runtime_error("nothing named " + std::string(name) + " is shown");
  Tap(*object);
}

// Averages two opposite corners to get the centre: (100, 50) and (300, 110) give (200, 80). The
// world corners are used as screen positions without conversion, and the object must have a
// RectTransform.
void AppSession::Tap(const eng::GameObject& shown) {
  const auto corners = shown.GetComponent<eng::RectTransform>()->GetWorldCorners();
  Tap({(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
}

// Returns the dearest card in a current slot that the energy covers, or null when there is no hand
// or no card fits. With energy 5 and costs 3, 5, 5 and 6, the 6 is passed over and the first 5
// wins, since a later card must cost strictly more to replace it.
UICard* AppSession::AffordableCard(bool heroesOnly) {
  const UIBattleControls* hand = eng::Object::FindObjectOfType<UIBattleControls>();
  if (!hand) return nullptr;
  const Battle& battle = Battle::Instance();
  const int energy = battle.GetPlayerEnergy(battle.ControlPlayerNo());
  UICard* dearest = nullptr;
  for (UICard* card : hand->LiveCards()) {
    UICardSlot* slot = card->Slot();
    if (!slot || slot->SlotType() != CardSlotType::Current || card->Cost() > energy) continue;
    // Still flying in, it is not where a player would tap it.
    if ((card->GetTransform().Position() - slot->Rect().GetTransform().Position()).magnitude() > 1.0f) continue;
    if (heroesOnly && card->GetCardData().category != CardCategory::Hero) continue;
    if (!dearest || card->Cost() > dearest->Cost()) dearest = card;
  }
  return dearest;
}

// Drops the projected point's z, which leaves the form that Tap takes.
eng::Vector2 AppSession::WorldToScreen(eng::Vector3 world) {
  const eng::Camera* camera = eng::Camera::Main();
  if (!camera) throw std::runtime_error("no main camera");
  const eng::Vector3 screen = camera->WorldToScreenPoint(world);
  return {screen.x, screen.y};
}

// Expects an identity the server does not know: the wait for "Yes" throws if the question never
// comes.
void AppSession::ReachMainView() {
  if (eng::SceneManager::GetActiveScene().Name() != AppBootstrap::TitleScene) {
    eng::SceneManager::LoadScene(AppBootstrap::TitleScene);
  }
  Require([] { return Title() && Title()->IsReady(); }, "the title got the server's address");
  // Half the configured size hits the middle at any resolution, such as (640, 360) at 1280 by 720.
  Tap(eng::Vector2(static_cast<float>(_width) / 2.0f, static_cast<float>(_height) / 2.0f));
  Require([] { return FindShown("Yes") != nullptr; }, "the question for an unknown identity");
  Tap("Yes");
  Require([] { return ViewManager::CurrentViewType() == ViewType::Main; }, "the main view");
  Require([] { return Session::Require().Season() > 0; }, "the main view's answer was applied");
}

void AppSession::EnterAsNewPlayer(const std::string& name) {
  ReachMainView();
  Require([] { return eng::Object::FindObjectOfType<UINameChangePopup>() != nullptr; }, "the naming popup");
  Tap("NameInput");
  // Type is given no target, so the tap on the input has to come first.
  eng::PointerDriver::Type(name);
  _harness.Step();
  Tap("Verify");
  Require([] {
    const UINameChangePopup* popup = eng::Object::FindObjectOfType<UINameChangePopup>();
    return popup && popup->Verified();
  }, "the name was verified");
  Tap("Change");
  Require([] { return Session::Instance() && !Session::Instance()->IsEmptyName(); }, "the name was taken");
  // The session can have the name while the popup is still up, so this second wait keeps it from
  // covering the lobby at the next tap.
  Require([] { return eng::Object::FindObjectOfType<UINameChangePopup>() == nullptr; }, "the naming popup closed");
}

void AppSession::StartBattle(BattleType type) {
  Tap("StartBattleButton");
  Require([] { return FindShown("Pvp") != nullptr; }, "the game-mode popup");
  // Types other than Coop and Practice, Dual among them, take the "Pvp" button, which is also the
  // one that shows the popup is open.
  Tap(type == BattleType::Coop ? "Coop" : type == BattleType::Practice ? "Practice" : "Pvp");
  Require([] { return ViewManager::CurrentViewType() == ViewType::Battle; }, "the battle screen");
  // The battle view can be current before play begins; returning only at Playing lets callers act
  // in the battle at once.
  Require([] { return Battle::Instance().State() == BattleState::Playing; }, "the battle's start");
}

}  // namespace e2e
