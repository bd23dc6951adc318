/*
 * Sets up everything a sound test needs around the player: an engine without a device, an audio
 * output that records, and a battle context on the shared event bus. Construction installs the
 * output, binds the battle, fills the sound table and tells the player how to find a unit's view
 * clips. A test then calls Player(), raises events, and reads the result through Played, Track and
 * TracksStarted, which all query the one recording. The current context and the unit lookup are
 * process-wide, so one world must be gone before the next is built; the destructor clears both.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/sound/SoundPlayer.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/BattleTestSupport.h"
#include "battle/simulation/ManualSessionInfo.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "foundation/events/EventBus.h"
#include "foundation/presentation/SoundTable.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Prefs.h"
#include "platform/engine/DataAssets.h"
#include "platform/engine/Resources.h"
#include "platform/engine/testing/EngineHarness.h"

// What the battle's unit views give the sound player, as a record on the unit's entity.
struct UnitViewSounds {
  CharacterSoundData sounds;
};

// A headless engine heard through the recording output, with a sound table the test can rewrite,
// a clip for every name it uses (a second per clip unless told otherwise), a preferences file of
// its own, and the app's battle context bound to a cooperative battle of "me" (player 0) and
// "rival" (player 1). Cards: a hero "Knight" (101), spells "Meteor" (201, meteor) and "Dud" (202,
// no action).
class SoundWorld {
 public:
  static constexpr int Knight = 101;
  static constexpr int MeteorSpell = 201;
  static constexpr int DudSpell = 202;

  // The process id keeps test processes running side by side apart, and the serial number does the
  // same for worlds within one process, so no test reads another's switches.
  SoundWorld()
      : _prefsFile(std::filesystem::temp_directory_path() /
                   ("cardlane-sound-" + std::to_string(::getpid()) + "-" + std::to_string(++_serial) + ".json")),
        prefs(_prefsFile),
        context(Setup()) {
    EventBus::Instance().Initialize();
    BattleContext::SetCurrent(&context);
    // Makes the battle cooperative, which is why entering a battle plays "coop-theme" with the
    // default table.
    context.GetBattle().Bind(battle_test::MakeInfo("Coop"));
    SetTable(DefaultTable());
    // Hands out the shared pointer itself, so whoever holds the table sees what a later SetTable
    // writes into it.
    eng::DataAssets::Register<SoundTable>([this] { return table; });
    // An empty result is the signal that the unit has no view, and the player then turns to the
    // table.
    SoundPlayer::SetUnitSoundLookup([](const ecs::World& world, ecs::Entity unit) -> std::optional<CharacterSoundData> {
      if (const auto view = world.FindManaged<UnitViewSounds>(unit)) return view->sounds;
      return std::nullopt;
    });
  }
  // The body runs before the members are destroyed, so the current context is cleared while the
  // object it points to still exists.
  ~SoundWorld() {
    SoundPlayer::SetUnitSoundLookup(nullptr);
    BattleContext::SetCurrent(nullptr);
    std::filesystem::remove(_prefsFile);
  }
  // The registered table provider captures this object and the current context points into it, so
  // a copy would share registrations it does not own.
  SoundWorld(const SoundWorld&) = delete;
  SoundWorld& operator=(const SoundWorld&) = delete;

  // The gaps are as deliberate as the entries: the "Knight" row has no skill, damage or death
  // clip, the default character no spawn or death clip, and only view types 1, 2 and 4 have music,
  // with 1 and 4 sharing a track.
  static nlohmann::json DefaultTable() {
    return nlohmann::json::parse(R"({
      "commonSounds": [{"key": "basic-click", "clip": "basic-click"}, {"key": "meteor", "clip": "meteor"},
                       {"key": "silent", "clip": ""}],
      "defaultCharacterSound": {"attack": "default-attack", "damage": "default-damage",
                                "skill1": "default-skill1", "skill2": "default-skill2"},
      "characterSounds": [{"target": "Knight", "spawn": "knight-spawn", "attack": "knight-attack"}],
      "die": "die", "miss": "miss", "alert": "alert", "cardUse": "card-use", "timeAlarm": "time-alarm",
      "lobbyTouch": "lobby-touch", "selfDestroy": "self-destroy", "blownAway": "blown-away",
      "timeBombExploded": "time-bomb", "waveStart": "wave-start",
      "nexusDamageSoundPlayDelay": 0.5,
      "loginMusic": "login-theme",
      "musics": [{"type": 1, "clip": "main-theme"}, {"type": 2, "clip": "card-theme"}, {"type": 4, "clip": "main-theme"}],
      "battleMusics": [{"type": 1, "clip": "dual-theme"}, {"type": 2, "clip": "coop-theme"}]
    })");
  }

  // Rewrites the table in place, so the one data asset stays the one.
  void SetTable(const nlohmann::json& json) {
    // Starting from a fresh table leaves no values of the previous one behind where the JSON omits
    // a field, and a parse that throws leaves the current table as it was.
    SoundTable fresh;
    from_json(json, fresh);
    *table = fresh;
    // The "view-" names are not in the table; they are registered for the sets that ViewSounds
    // builds.
    for (const char* name : {"basic-click",    "meteor",         "default-attack",
                             "default-damage", "default-skill1", "default-skill2",
                             "knight-spawn",   "knight-attack",  "die",
                             "miss",           "alert",          "card-use",
                             "time-alarm",     "lobby-touch",    "self-destroy",
                             "blown-away",     "time-bomb",      "wave-start",
                             "view-attack",    "view-damage",    "view-skill1",
                             "view-skill2",    "view-spawn",     "view-die"}) {
      RegisterClip(name, 1.0);
    }
    // Four seconds is long enough for a test to change views in the middle of a track and short
    // enough to step past its end.
    for (const char* name : {"login-theme", "main-theme", "card-theme", "dual-theme", "coop-theme"})
      RegisterClip(name, 4.0);
  }

  static void RegisterClip(const std::string& name, double seconds) {
    // SetTable may run several times in a test. Keeping the first clip means a track that is
    // playing stays the same object, and also that a later call cannot change a clip's length.
    if (eng::Resources::Load<eng::AudioClip>(name)) return;
    // Silence at 1000 samples per second: 4.0 seconds become 4000 zeros.
    eng::Resources::Register<eng::AudioClip>(
        name, std::make_shared<eng::AudioClip>(name, 1000,
                                               std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.0f)));
  }

  // The player, initialised on this world's preferences.
  SoundPlayer& Player() {
    SoundPlayer& player = SoundPlayer::Instance();
    // Must come before Initialize, which reads the mute switches from these preferences. On a
    // player that is already initialised they are not read again.
    player.SetPrefs(prefs);
    player.Initialize();
    return player;
  }

  // A unit of the battle world; with a view, the view's sound set is the unit's.
  ecs::Entity AddUnit(int type, UnitType unitType = UnitType::Hero, const CharacterSoundData* viewSounds = nullptr) {
    ParameterComponent unit;
    unit.type = type;
    unit.unitType = unitType;
    const ecs::Entity entity = context.EntityWorld().CreateEntity(unit);
    // Stored by value, so the caller's set may go out of scope afterwards.
    if (viewSounds) context.EntityWorld().AddManaged(entity, UnitViewSounds{*viewSounds});
    return entity;
  }

  // Each name differs from the table's clips, so a test can tell from the clip alone which source
  // the player used.
  static CharacterSoundData ViewSounds() {
    CharacterSoundData sounds;
    sounds.attack = ClipRef("view-attack");
    sounds.damage = ClipRef("view-damage");
    sounds.skill1 = ClipRef("view-skill1");
    sounds.skill2 = ClipRef("view-skill2");
    sounds.spawn = ClipRef("view-spawn");
    sounds.die = ClipRef("view-die");
    return sounds;
  }

  // A mixer's numeric value is its channel number in the output.
  std::vector<std::string> Played(Mixer mixer) const { return output.EffectsPlayed(static_cast<int>(mixer)); }
  // Names of the tracks started, oldest first.
  std::vector<std::string> TracksStarted() const {
    std::vector<std::string> tracks;
    for (const eng::AudioEvent& event : output.Events()) {
      // Events without a clip name start no track and are left out.
      if (event.kind == eng::AudioEvent::Kind::PlayMusic && !event.clip.empty()) tracks.push_back(event.clip);
    }
    return tracks;
  }
  // Empty while no music clip is set.
  std::string Track() const { return output.MusicClip() ? output.MusicClip()->Name() : std::string(); }

  // Static because it runs in the constructor's initialiser list, before the context it configures
  // exists.
  static BattleContext::Setup Setup() {
    CardData knight = battle_test::MakeCard(Knight, CardCategory::Hero);
    // Has to match the "target" of the row in the sound table, which is how a unit of this card
    // finds its clips.
    knight.key = "Knight";
    CardData meteor = battle_test::MakeCard(MeteorSpell, CardCategory::Spell);
    meteor.spell.action = SpellAction::Meteor;
    auto balance = battle_test::MakeBalance(20, {knight, meteor, battle_test::MakeCard(DudSpell, CardCategory::Spell)});
    // The battle reports to the same bus the player listens to.
    return BattleContext::Setup{balance, std::make_shared<ManualSessionInfo>("me", 1'000'000), nullptr, nullptr,
                                &EventBus::Instance()};
  }

 private:
  static inline int _serial = 0;
  std::filesystem::path _prefsFile;

 public:
  // Members are built in the order declared and destroyed in reverse. The engine comes up first,
  // the output exists before it is installed, and the preferences find their path ready because it
  // is declared above.
  eng::EngineHarness harness;
  eng::RecordingAudioBackend output;
  eng::ScopedAudio scoped{output};
  eng::Prefs prefs;
  BattleContext context;
  // Shared with the registered data asset; SetTable changes its contents and never the pointer.
  std::shared_ptr<SoundTable> table = std::make_shared<SoundTable>();
};
