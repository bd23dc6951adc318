#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "app/sound/Mixer.h"
#include "foundation/events/EventBus.h"
#include "foundation/presentation/AssetRef.h"
#include "foundation/presentation/SoundTable.h"
#include "platform/audio/AudioClip.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace eng {
class AudioSource;
class Prefs;
}  // namespace eng
namespace ecs {
class World;
}  // namespace ecs
struct ParameterComponent;

// The app's one sound output: the music of the current view (the battle's by battle type) and the
// effect sounds of game and battle events on five shared channels, with the two mute switches kept
// on the device. Made from the template "SoundPlayer" on first use and kept across scenes.
class SoundPlayer : public eng::Component {
 public:
  static constexpr std::string_view TemplateName = "SoundPlayer";
  static constexpr std::string_view MuteMusicKey = "mute-music";
  static constexpr std::string_view MuteFxKey = "mute-fx";

  // The template's sources: the music track and the five effect channels.
  eng::Handle<eng::AudioSource> music;
  eng::Handle<eng::AudioSource> popup;
  eng::Handle<eng::AudioSource> battle;
  eng::Handle<eng::AudioSource> skill;
  eng::Handle<eng::AudioSource> die;
  eng::Handle<eng::AudioSource> ui;

  // The player, made from the template when there is none. Throws std::logic_error when the
  // template makes no player.
  static SoundPlayer& Instance();
  // The built-in "SoundPlayer" template: one object with the six sources and the player.
  static void RegisterTemplate();

  // Once: reads the switches, clears the music and starts hearing the events.
  void Initialize();
  bool IsInitialized() const { return _initialized; }

  // The clip once on the channel, over what it plays; nothing for no clip or an unlisted channel.
  void Play(Mixer mixer, const eng::ClipPtr& clip);
  void Play(Mixer mixer, const ClipRef& clip);
  // Changes the track once the current one has played out.
  void PlayMusic(const eng::ClipPtr& clip);
  // The same for a clip of the sound table, without holding up a frame: a clip the sound worker has
  // not made yet starts once it is made, some frames later.
  void PlayMusic(const ClipRef& clip);

  bool MuteMusic() const { return _muteMusic; }
  void SetMuteMusic(bool mute);
  bool MuteFx() const { return _muteFx; }
  void SetMuteFx(bool mute);

  // How a unit's sound set is found: the battle presentation, which owns the unit views, installs
  // the lookup of the unit's character. A unit it finds none for (or with none installed) sounds
  // with the sound table's row of its card.
  using UnitSoundLookup = std::function<std::optional<CharacterSoundData>(const ecs::World& world, ecs::Entity unit)>;
  static void SetUnitSoundLookup(UnitSoundLookup lookup) { _unitSoundLookup = std::move(lookup); }

  // The store the switches live in; the device's by default. Tests give their own before
  // Initialize.
  void SetPrefs(eng::Prefs& prefs) { _prefs = &prefs; }

 protected:
  void Awake() override;

 private:
  eng::AudioSource* Source(Mixer mixer) const;
  eng::Prefs& Store() const;
  void Store(std::string_view key, bool on);
  void ApplyMusicVolume();
  void ApplyFxVolume();
  void ChangeMusic(eng::ClipPtr clip, bool immediate);
  eng::Routine CoMusic(eng::ClipPtr clip, bool immediate);
  eng::Routine CoMusicOnceMade(ClipRef clip);
  void FadeMusic(float to, float duration);

  // A unit's clips, when the unit still lives in the battle world.
  std::optional<CharacterSoundData> UnitSounds(const ecs::Entity& entity,
                                               ParameterComponent* parameter = nullptr) const;
  void PlayUnitClip(Mixer mixer, const ecs::Entity& entity, ClipRef CharacterSoundData::*clip);

  void OnViewChanged(const ViewChangeEventData& change);
  void OnFeverStarted();
  void OnBattleEnded(const int& winner);
  void OnAttackStarted(const EntityEventData& data);
  void OnSkillStarted(const SkillUseEventData& data);
  void OnAttackHited(const HitEventData& data);
  void OnUnitSpawned(const EntityEventData& data);
  void OnUnitDied(const EntityEventData& data);
  void OnSpellStarted(const EntityEventData& data);
  void OnCardUsed(const BattleCard& card);
  void OnDamaged(const DamagedEventData& data);
  void OnSelfDestroyed(const EntityEventData& data);
  void OnBlownAway(const EntityEventData& data);
  void OnAoeProcessed(const AoeEventData& data);
  void OnWaveStarted(const WaveStartEventData& data);
  void OnBattleRemainTimeNotified();
  void OnAlerted();
  void OnPopupOpened(const std::string& key);
  void OnLobbyTouched(const eng::Vector3& point);

  static inline eng::Handle<SoundPlayer> _instance;
  static inline UnitSoundLookup _unitSoundLookup;

  eng::Prefs* _prefs = nullptr;
  bool _initialized = false;
  bool _muteMusic = false;
  bool _muteFx = false;
  double _lastNexusDamageSoundPlayTime = 0.0;
  eng::Coroutine _coMusic;
  EventSubscriptions _events;
};
