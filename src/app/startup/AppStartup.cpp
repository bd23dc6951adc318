/*
 * Starts the app and runs it to its end. Run makes the engine, sound, graphics and UI, calls Wire
 * to set up services and resources, asks for the title scene and then stays in the engine's loop
 * until it quits. Wire depends on an engine being there, since its flags, resources and objects
 * are registered with it. The battle data is loaded once and shared by the balance check and the
 * rigs, and either accepts its absence. Preferences are saved on each pause and once more after
 * the loop.
 */
#include "app/startup/AppStartup.h"

#include <charconv>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <SDL.h>

#include "app/startup/AppBootstrap.h"
#include "app/startup/AppParts.h"
#include "app/startup/AppScenes.h"
#include "app/startup/RemoteConfig.h"
#include "battle/simulation/BattleData.h"
#include "foundation/Initialization.h"
#include "foundation/balance/BalanceDataManager.h"
#include "net/GameClient.h"
#include "net/GameClientLogin.h"
#include "net/GameClientRequests.h"
#include "net/PushDispatcher.h"
#include "net/Session.h"
#include "net/sdk/Auth.h"
#include "platform/anim/RigLibrary.h"
#include "platform/anim/UIParticleEffect.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/engine/DataAssets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Timers.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/SortingLayers.h"
#include "platform/gfx/placeholder/PlaceholderSprites.h"
#include "platform/ui/UISystem.h"

namespace {

// Tells whether this engine is wired already, and whether its sounds are.
struct StartupWired {};
// An empty type whose count in DataAssets serves as a flag: zero means the sounds have not been
// wired yet.
struct SoundsWired {};

// A failed save is logged and goes no further, so it can break neither a pause nor the shutdown in
// Run.
void SavePrefs() {
  try {
    eng::Prefs::Default().Save();
  } catch (const std::exception& e) {
    eng::Log::Platform(eng::LogLevel::Warning, std::string("preferences not saved: ") + e.what());
  }
}

// Kept across scenes: the device values are written whenever the app leaves the foreground (a
// phone may end it there without a word); Run writes them at the end.
class AppLifecycle final : public eng::Component {
 protected:
  void OnApplicationPause(bool paused) override {
    if (paused) SavePrefs();
  }
};

// The document in use, else the built-in copy: pictures are asked for before the first load ends.
std::optional<CardData> FindCardByKey(std::string_view key) {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  if (!balance) return std::nullopt;
  // The order decides which card wins: a key present in both documents gives the one in use, and a
  // key found only in the built-in copy is still answered. The card is returned by value, so it
  // stays valid if the document is replaced.
  for (const auto& document : {balance->BalanceData(), balance->LocalBalanceData()}) {
    for (const CardData& card : document->cards) {
      if (card.key == key) return card;
    }
  }
  return std::nullopt;
}

std::optional<eng::CardArtSpec> CardArt(std::string_view key) {
  const std::optional<CardData> card = FindCardByKey(key);
  if (!card) return std::nullopt;
  eng::CardArtSpec spec;
  spec.key = card->key;
  spec.tier = card->tier;
  spec.cost = card->cost;
  // Only the fields for the card's kind are filled in: a spell sets its action, any other card its
  // role and whether it is an air unit. The rest of the spec keeps its defaults.
  if (card->category == CardCategory::Spell) {
    spec.spellAction = static_cast<int>(card->spell.action);
  } else {
    // The cast carries the bare number over, so the card's role enum and eng::CharacterRole must
    // keep the same numbering.
    spec.role = static_cast<eng::CharacterRole>(card->hero.role);
    spec.air = card->hero.isAir;
  }
  return spec;
}

std::optional<eng::RigSpec> RigSpecOf(std::string_view key) {
  // The nexus gets its rig here, ahead of the card lookup. Among cards only heroes have rigs, so a
  // spell's key gives none, just like an unknown key.
  if (key == UnitTimingTable::NexusKey) return eng::RigSpec{eng::CharacterRole::Nexus, false};
  const std::optional<CardData> card = FindCardByKey(key);
  if (!card || card->category != CardCategory::Hero) return std::nullopt;
  return eng::RigSpec{static_cast<eng::CharacterRole>(card->hero.role), card->hero.isAir};
}

std::shared_ptr<const BattleData> LoadBattleData() {
  try {
    return BattleData::LoadBuiltIn();
  } catch (const std::exception& e) {
    eng::Log::Platform(eng::LogLevel::Error, std::string("battle data: ") + e.what() +
                                                 "; rigs keep their own hit times, server rules go unchecked against it");
    return nullptr;
  }
}

// Rules from the server that name a hero this client has no timings for would fail every battle
// that hero enters: such an update is refused like a broken one.
void WireBalanceCheck(std::shared_ptr<const BattleData> battleData) {
  if (!battleData) return;
  // The lambda holds its own shared_ptr, which keeps the battle data alive for as long as the
  // check is set.
  BalanceDataManager::SetClientCheck(
      [battleData](const BalanceData& document) { return battleData->Check(document); });
}

// Rigs strike when the rules hit: their hit times come from the battle's timing table.
void WireRigs(std::shared_ptr<const BattleData> battleData) {
  eng::RigLibrary& rigs = eng::RigLibrary::Instance();
  rigs.SetSpecSource(&RigSpecOf);
  rigs.SetHitTimeSource([battleData](std::string_view key, std::string_view clip) -> std::optional<std::vector<float>> {
    if (!battleData) return std::nullopt;
    const UnitTiming* unit = battleData->units.Find(key);
    if (!unit) return std::nullopt;
    // "attack1" falls through the tests below and keeps this value, "skill1" and "skill2" change
    // it, and any other clip name gives no hit times.
    HitEventType type = HitEventType::Attack1;
    if (clip == "skill1") {
      type = HitEventType::Skill1;
    } else if (clip == "skill2") {
      type = HitEventType::Skill2;
    } else if (clip != "attack1") {
      return std::nullopt;
    }
    return unit->GetHitTimes(type);
  });
  rigs.RegisterResources();
}

void WireSounds() {
  if (eng::DataAssets::Count<SoundsWired>() > 0) return;
  // Flagged before the attempt, so a registration that throws is not tried again by a later call.
  eng::DataAssets::Register<SoundsWired>([] { return std::make_shared<SoundsWired>(); });
  try {
    // Made off the main thread, or when first played; without a device nothing is synthesized.
    eng::SoundLibrary::RegisterBuiltInOnDemand(eng::Audio::IsOpen());
  } catch (const std::exception& e) {
    eng::Log::Platform(eng::LogLevel::Error, std::string("sounds: ") + e.what() + "; the game runs silent");
  }
}

}  // namespace

std::optional<int> AppStartup::LocalServerPort() {
  const char* value = std::getenv(ServerPortVariable);
  if (value == nullptr || *value == '\0') return std::nullopt;
  const std::string_view text(value);
  int port = 0;
  // The whole text must be a number from 1 to 65535. "8080" is taken; "8080x" stops before the
  // end, "70000" is out of range, " 8080" fails on its leading space, and a number too big for an
  // int comes back as an error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535) {
    eng::Log::Platform(eng::LogLevel::Warning, std::string(ServerPortVariable) + " holds no port: ignored");
    return std::nullopt;
  }
  return port;
}

void AppStartup::Wire(const AppOptions& options) {
  if (eng::DataAssets::Count<StartupWired>() > 0) return;
  eng::DataAssets::Register<StartupWired>([] { return std::make_shared<StartupWired>(); });

  Initialization::Initialize();
  Session::RegisterDataAsset();

  GameClient& client = GameClient::Instance();
  // Instance() calls whose result is dropped are made for the creation of the object alone.
  GameClientRequests::Instance();
  PushDispatcher::Install(client);
  GameClientLogin::Instance();
  SDK::Auth::Instance();
  if (const char* caFile = std::getenv(CaFileVariable); caFile != nullptr && *caFile != '\0') {
    sio::ManagerOptions connection;
    connection.caFile = caFile;
    client.SetConnectionOptions(connection);
  }
  // Both steps are needed: the first points the client at this machine, the second keeps the
  // address from the remote configuration from replacing it.
  if (const std::optional<int> port = LocalServerPort()) {
    client.SetAddress("127.0.0.1", *port);
    AppBootstrap::SetKeepClientAddress(true);
  }

  WireSounds();
  eng::PlaceholderSprites::Register(&CardArt);
  const std::shared_ptr<const BattleData> battleData = LoadBattleData();
  WireBalanceCheck(battleData);
  WireRigs(battleData);
  eng::EffectTemplates::Register();
  eng::SortingLayers::Set({"Default", "Character", "Effect"});

  // An empty path leaves the current remote configuration as it is.
  if (!options.remoteConfig.empty()) RemoteConfig::SetCurrent(std::make_shared<LocalRemoteConfig>(options.remoteConfig));

  AppParts::Install();

  eng::GameObject& app = eng::GameObject::Create("App");
  app.AddComponent<AppLifecycle>();
  // Without this the object would go with the title scene, and pauses in the main scene would no
  // longer save the preferences.
  eng::Object::DontDestroyOnLoad(app);

  AppScenes::Register();
}

namespace {

// The platform reports the window going to the background and back.
int WatchWindow(void* data, SDL_Event* event) {
  // The pointer is the engine that Run passed when it added the watch. SDL calls a watch as the
  // event is queued, not when the loop polls it, so a pause is handled even if no further frame
  // runs. SDL ignores the value a watch returns.
  auto* engine = static_cast<eng::Engine*>(data);
  if (event->type == SDL_APP_WILLENTERBACKGROUND) engine->SetApplicationPaused(true);
  if (event->type == SDL_APP_DIDENTERFOREGROUND) engine->SetApplicationPaused(false);
  if (event->type == SDL_WINDOWEVENT) {
    const auto what = event->window.event;
    if (what == SDL_WINDOWEVENT_MINIMIZED || what == SDL_WINDOWEVENT_HIDDEN) engine->SetApplicationPaused(true);
    if (what == SDL_WINDOWEVENT_RESTORED || what == SDL_WINDOWEVENT_SHOWN) engine->SetApplicationPaused(false);
  }
  return 0;
}

}  // namespace

int AppStartup::Run(const AppOptions& options) {
  eng::Engine engine;
  // The sound worker makes the title's music while the window and its GL context are made.
  if (!options.headless) eng::Audio::Open();
  // Must follow Audio::Open, because it passes on whether a device is open. The call inside Wire
  // then finds the flag set and returns; it does the work only when Wire is used without Run.
  WireSounds();
  eng::Graphics graphics(options.headless ? eng::CreateNullRenderer(options.width, options.height)
                                          : eng::CreateWindowRenderer("cardlane", options.width, options.height, true));
  eng::UISystem ui;
  if (!options.headless) SDL_AddEventWatch(&WatchWindow, &engine);
  Wire(options);
  eng::SceneManager::LoadScene(AppBootstrap::TitleScene);
  if (options.watch) options.watch(engine);

  // Declared after the engine and therefore destroyed before it, while the reference in the
  // timer's lambda is still valid. With seconds at 0 or below no timer is made.
  eng::Subscription stop;
  if (options.seconds > 0.0) stop = eng::Timers::After(options.seconds, [&engine] { engine.Quit(); }, eng::TimeMode::Realtime);
  engine.Run();

  // The watch holds a pointer to the local engine, so it has to go before Run returns. SDL finds
  // it by the same function and data pointer it was added with.
  if (!options.headless) SDL_DelEventWatch(&WatchWindow, &engine);
  SavePrefs();
  eng::Audio::Close();
  return 0;
}
