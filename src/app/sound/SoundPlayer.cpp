/*
 * Turns game and battle events into sound: a looping music track that follows the current view,
 * and one-shot effects on five channels. Instance makes the single player from its template on
 * first use, and Initialize must then run once, because it reads the mute switches and subscribes
 * the handlers. Each handler picks a clip from the sound table or from a unit's own sound set and
 * hands it to Play. Music changes run as one coroutine kept in _coMusic, so a newer request
 * replaces one still waiting. The two switches work only through source volume, so clips go on
 * playing while muted.
 */
#include "app/sound/SoundPlayer.h"

#include <exception>
#include <string>

#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/SpellComponent.h"
#include "platform/anim/Tweens.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"

namespace {

// Asked anew at each use and null while no table exists, so each handler tests it and stays silent
// without one.
const SoundTable* Table() { return SoundTable::Instance(); }

eng::ClipPtr LoadClip(const ClipRef& clip) { return clip.Load<eng::AudioClip>(); }

// BattleContext::Current is asked for only after HasCurrent; outside a battle the music is looked
// up with BattleType::None.
BattleType CurrentBattleType() {
  return BattleContext::HasCurrent() ? BattleContext::Current().GetBattle().Type() : BattleType::None;
}

// Sound table key of a spell action; an action not listed gives null, and OnSpellStarted then
// plays nothing.
const char* SpellSoundKey(SpellAction action) {
  switch (action) {
    case SpellAction::Meteor:
      return "meteor";
    case SpellAction::Thunder:
      return "thunder";
    case SpellAction::Tornado:
      return "tornado";
    case SpellAction::Recovery:
      return "recovery";
    default:
      return nullptr;
  }
}

}  // namespace

// ---- the one player ----

SoundPlayer& SoundPlayer::Instance() {
  // The handle is filled by Awake, not here: Instantiate's result is ignored and _instance is read
  // again afterwards. If the handle is still empty then, the template held no player and the call
  // throws.
  if (SoundPlayer* player = _instance.Get()) return *player;
  std::shared_ptr<eng::Template> original = eng::Resources::Load<eng::Template>(TemplateName);
  if (!original) {
    // Start-up registers the built-in template; a run that did not still gets a player.
    RegisterTemplate();
    original = eng::Resources::Load<eng::Template>(TemplateName);
  }
  if (original) eng::Object::Instantiate(*original);
  if (SoundPlayer* player = _instance.Get()) return *player;
  throw std::logic_error("the template \"SoundPlayer\" makes no sound player");
}

// Adds the music source first, then the player, then one source per effect channel. The player's
// handles are filled only after AddComponent, so Awake must not rely on them.
void SoundPlayer::RegisterTemplate() {
  eng::Template::Register(std::string(TemplateName), [](eng::GameObject& root) {
    auto& musicSource = root.AddComponent<eng::AudioSource>();
    musicSource.SetMusic();
    musicSource.SetLoop(true);
    // Captures root by reference, which holds because the lambda is called only while the template
    // is being built.
    auto effect = [&root](Mixer mixer) {
      auto& source = root.AddComponent<eng::AudioSource>();
      // The enum value itself is the output's channel number, so renumbering Mixer would reroute
      // the effects.
      source.SetEffectChannel(static_cast<int>(mixer));
      source.SetLoop(false);
      return eng::Handle<eng::AudioSource>(source);
    };
    auto& player = root.AddComponent<SoundPlayer>();
    player.music = musicSource;
    player.popup = effect(Mixer::Popup);
    player.battle = effect(Mixer::Battle);
    player.skill = effect(Mixer::Skill);
    player.die = effect(Mixer::Die);
    player.ui = effect(Mixer::Ui);
  });
}

// The first player to wake becomes the shared one; a later one leaves the handle alone as long as
// the first still lives.
void SoundPlayer::Awake() {
  if (!_instance) _instance = this;
  eng::Object::DontDestroyOnLoad(GetGameObject());
}

void SoundPlayer::Initialize() {
  if (_initialized) return;
  // Set before the work, so a second call returns at once. Subscribing twice would play each
  // event's sound twice.
  _initialized = true;
  try {
    const eng::Prefs& prefs = Store();
    _muteMusic = prefs.GetInt(MuteMusicKey) > 0;
    _muteFx = prefs.GetInt(MuteFxKey) > 0;
  } catch (const std::exception& error) {
    // Without a settings store nothing is muted; the sound still plays.
    eng::Log::Warning(std::string("sound switches not read: ") + error.what());
  }
  // Applied even when the switches could not be read, so each source starts at a definite volume
  // of 0 or 1.
  ApplyMusicVolume();
  ApplyFxVolume();
  // With no clip set, the first music request has no running track to wait for in CoMusic.
  if (music) music->SetClip(nullptr);

  // The handlers are bound to this object, so their subscriptions are kept in _events with it.
  EventBus& bus = EventBus::Instance();
  _events.Add(bus.viewChanged.Subscribe<&SoundPlayer::OnViewChanged>(this));
  _events.Add(bus.feverStarted.Subscribe<&SoundPlayer::OnFeverStarted>(this));
  _events.Add(bus.battleEnded.Subscribe<&SoundPlayer::OnBattleEnded>(this));
  _events.Add(bus.attackStarted.Subscribe<&SoundPlayer::OnAttackStarted>(this));
  _events.Add(bus.skillStarted.Subscribe<&SoundPlayer::OnSkillStarted>(this));
  _events.Add(bus.attackHited.Subscribe<&SoundPlayer::OnAttackHited>(this));
  _events.Add(bus.unitSpawned.Subscribe<&SoundPlayer::OnUnitSpawned>(this));
  _events.Add(bus.unitDied.Subscribe<&SoundPlayer::OnUnitDied>(this));
  _events.Add(bus.spellStarted.Subscribe<&SoundPlayer::OnSpellStarted>(this));
  _events.Add(bus.cardUsed.Subscribe<&SoundPlayer::OnCardUsed>(this));
  _events.Add(bus.damaged.Subscribe<&SoundPlayer::OnDamaged>(this));
  _events.Add(bus.selfDestroyed.Subscribe<&SoundPlayer::OnSelfDestroyed>(this));
  _events.Add(bus.blownAway.Subscribe<&SoundPlayer::OnBlownAway>(this));
  _events.Add(bus.aoeProcessed.Subscribe<&SoundPlayer::OnAoeProcessed>(this));
  _events.Add(bus.waveStarted.Subscribe<&SoundPlayer::OnWaveStarted>(this));
  _events.Add(bus.battleRemainTimeNotified.Subscribe<&SoundPlayer::OnBattleRemainTimeNotified>(this));
  _events.Add(bus.alerted.Subscribe<&SoundPlayer::OnAlerted>(this));
  _events.Add(bus.popupOpened.Subscribe<&SoundPlayer::OnPopupOpened>(this));
  _events.Add(bus.lobbyTouched.Subscribe<&SoundPlayer::OnLobbyTouched>(this));
}

// ---- playing ----

eng::AudioSource* SoundPlayer::Source(Mixer mixer) const {
  // No default case: a value outside the enum leaves the switch and gives null, which Play treats
  // as silence.
  switch (mixer) {
    case Mixer::Popup:
      return popup.Get();
    case Mixer::Battle:
      return battle.Get();
    case Mixer::Skill:
      return skill.Get();
    case Mixer::Die:
      return die.Get();
    case Mixer::Ui:
      return ui.Get();
  }
  return nullptr;
}

void SoundPlayer::Play(Mixer mixer, const eng::ClipPtr& clip) {
  if (!clip) return;
  if (eng::AudioSource* source = Source(mixer)) source->PlayOneShot(clip);
}

// Loads the clip on the spot, unlike PlayMusic for a ClipRef, which waits until the clip is made.
void SoundPlayer::Play(Mixer mixer, const ClipRef& clip) { Play(mixer, LoadClip(clip)); }

void SoundPlayer::PlayMusic(const eng::ClipPtr& clip) { ChangeMusic(clip, false); }

void SoundPlayer::PlayMusic(const ClipRef& clip) {
  // Drops a change still waiting for its clip or for the end of the old track, so the latest
  // request wins.
  StopCoroutine(_coMusic);
  _coMusic = StartCoroutine(CoMusicOnceMade(clip));
}

// ---- switches ----

eng::Prefs& SoundPlayer::Store() const { return _prefs ? *_prefs : eng::Prefs::Default(); }

void SoundPlayer::Store(std::string_view key, bool on) {
  try {
    eng::Prefs& prefs = Store();
    prefs.SetInt(key, on ? 1 : 0);
    prefs.Save();
  } catch (const std::exception& error) {
    // The switch holds for this run; the next save tries again.
    eng::Log::Warning(std::string("sound switch not saved: ") + error.what());
  }
}

void SoundPlayer::SetMuteMusic(bool mute) {
  // The field goes first because ApplyMusicVolume reads it; saving comes last, so a failing store
  // cannot keep the switch from taking effect.
  _muteMusic = mute;
  ApplyMusicVolume();
  Store(MuteMusicKey, mute);
}

void SoundPlayer::SetMuteFx(bool mute) {
  _muteFx = mute;
  ApplyFxVolume();
  Store(MuteFxKey, mute);
}

void SoundPlayer::ApplyMusicVolume() {
  eng::AudioSource* source = music.Get();
  if (!source) return;
  // A fade still running would undo the switch.
  eng::Tweens::Kill(*source);
  source->SetVolume(_muteMusic ? 0.0f : 1.0f);
}

void SoundPlayer::ApplyFxVolume() {
  for (Mixer mixer : {Mixer::Popup, Mixer::Battle, Mixer::Skill, Mixer::Die, Mixer::Ui}) {
    if (eng::AudioSource* source = Source(mixer)) source->SetVolume(_muteFx ? 0.0f : 1.0f);
  }
}

// ---- music ----

void SoundPlayer::ChangeMusic(eng::ClipPtr clip, bool immediate) {
  // An immediate change must also cancel a waiting one, or the older track would take over later.
  StopCoroutine(_coMusic);
  _coMusic = StartCoroutine(CoMusic(std::move(clip), immediate));
}

eng::Routine SoundPlayer::CoMusic(eng::ClipPtr clip, bool immediate) {
  eng::AudioSource* source = music.Get();
  if (!source) co_return;
  // A battle's end fades the volume to 0 while the track keeps running, so asking for the same
  // track again has to bring the volume back.
  if (source->Clip() == clip) {
    // The same track plays on, uninterrupted.
    ApplyMusicVolume();
    co_return;
  }
  // Lets the running track finish unless the change is immediate: a 60 second track at second 45
  // is waited on for 15 seconds, in real time rather than game time.
  if (source->Clip() && source->IsPlaying() && !immediate) {
    co_await eng::WaitForSecondsRealtime(source->Clip()->LengthSeconds() - source->Time());
    // The source may have been destroyed during the wait, so the handle is read again.
    source = music.Get();
    if (!source) co_return;
  }
  // Undoes the faster pitch that OnFeverStarted may have left on the source.
  source->SetPitch(1.0f);
  source->SetClip(clip);
  source->Play();
  // Rises from whatever volume the source has, often 0 after a battle. While muted no fade starts,
  // as it would make the music audible.
  if (!_muteMusic) FadeMusic(1.0f, 0.2f);
}

eng::Routine SoundPlayer::CoMusicOnceMade(ClipRef clip) {
  while (!clip.IsNone() && !eng::SoundLibrary::IsMade(clip.Name())) co_await eng::NextFrame();
  // Awaits CoMusic directly: going through ChangeMusic would stop _coMusic, the very coroutine
  // running here. The clip is held by value because the caller's reference may be gone after the
  // first wait.
  co_await CoMusic(LoadClip(clip), false);
}

void SoundPlayer::FadeMusic(float to, float duration) {
  eng::AudioSource* source = music.Get();
  if (!source) return;
  // Ends an earlier fade first, otherwise two fades would pull the same volume in different
  // directions.
  eng::Tweens::Kill(*source);
  eng::Tweens::Fade(*source, to, duration);
}

// A view without music of its own uses the Main view's, and if that is missing too, the current
// track goes on. Entering or leaving a battle cuts over at once; other view changes let the track
// play out.
void SoundPlayer::OnViewChanged(const ViewChangeEventData& change) {
  const SoundTable* table = Table();
  if (!table) return;
  const BattleType battleType = CurrentBattleType();
  eng::ClipPtr clip = LoadClip(table->GetMusic(change.next, battleType));
  if (!clip) clip = LoadClip(table->GetMusic(ViewType::Main, battleType));
  if (!clip) return;
  ChangeMusic(std::move(clip), change.prev == ViewType::Battle || change.next == ViewType::Battle);
}

void SoundPlayer::OnFeverStarted() {
  if (eng::AudioSource* source = music.Get()) source->SetPitch(1.2f);
}

// Only the volume goes down; the track itself runs on silently until the next music change.
void SoundPlayer::OnBattleEnded(const int& /*winner*/) { FadeMusic(0.0f, 0.5f); }

// ---- battle sounds ----

std::optional<CharacterSoundData> SoundPlayer::UnitSounds(const ecs::Entity& entity,
                                                          ParameterComponent* parameter) const {
  // Gives nothing when there is no battle, or when the event names an entity that has left the
  // world or has no parameters.
  if (!BattleContext::HasCurrent()) return std::nullopt;
  BattleContext& context = BattleContext::Current();
  ecs::World& world = context.EntityWorld();
  if (!world.Exists(entity) || !world.Has<ParameterComponent>(entity)) return std::nullopt;
  const ParameterComponent unit = world.Get<ParameterComponent>(entity);
  if (parameter) *parameter = unit;
  // The installed lookup comes first; an empty answer falls through to the sound table's row for
  // the unit's card.
  if (_unitSoundLookup) {
    if (auto sounds = _unitSoundLookup(world, entity)) return sounds;
  }
  const SoundTable* table = Table();
  if (!table) return std::nullopt;
  const CardData* card = context.Balance().FindCard(unit.type);
  return table->FindSound(SkeletonRef(card ? card->key : std::string()));
}

// The member pointer says which clip of the set to play, so the simple unit handlers differ only
// in channel and field.
void SoundPlayer::PlayUnitClip(Mixer mixer, const ecs::Entity& entity, ClipRef CharacterSoundData::*clip) {
  if (const auto sounds = UnitSounds(entity)) Play(mixer, (*sounds).*clip);
}

void SoundPlayer::OnAttackStarted(const EntityEventData& data) {
  PlayUnitClip(Mixer::Battle, data.entity, &CharacterSoundData::attack);
}

void SoundPlayer::OnSkillStarted(const SkillUseEventData& data) {
  // Skill number 1 takes skill1, and any other number takes skill2.
  PlayUnitClip(Mixer::Skill, data.entity, data.skill == 1 ? &CharacterSoundData::skill1 : &CharacterSoundData::skill2);
}

void SoundPlayer::OnAttackHited(const HitEventData& data) {
  ParameterComponent target;
  // The target's parameters are filled in the same call, so its unit type can be checked without a
  // second entity lookup.
  const auto sounds = UnitSounds(data.target, &target);
  if (!sounds) return;
  if (target.unitType != UnitType::Nexus) {
    Play(Mixer::Battle, sounds->damage);
    return;
  }
  // A nexus takes many hits a second; one sound per delay is enough.
  const SoundTable* table = Table();
  const double now = eng::Time::GameTime();
  // Only a played sound moves the stored time. With a delay of 0.5, hits at 10.0, 10.3 and 10.6
  // sound at 10.0 and 10.6. The one stored time is shared by all nexuses.
  if (!table || now - _lastNexusDamageSoundPlayTime < table->NexusDamageSoundPlayDelay()) return;
  Play(Mixer::Skill, sounds->damage);
  _lastNexusDamageSoundPlayTime = now;
}

void SoundPlayer::OnUnitSpawned(const EntityEventData& data) {
  PlayUnitClip(Mixer::Die, data.entity, &CharacterSoundData::spawn);
}

void SoundPlayer::OnUnitDied(const EntityEventData& data) {
  // Without a sound set nothing plays; the table's common death sound stands in only for a set
  // whose die clip is none.
  const auto sounds = UnitSounds(data.entity);
  if (!sounds) return;
  if (!sounds->die.IsNone()) {
    Play(Mixer::Die, sounds->die);
  } else if (const SoundTable* table = Table()) {
    Play(Mixer::Die, table->Die());
  }
}

void SoundPlayer::OnSpellStarted(const EntityEventData& data) {
  if (!BattleContext::HasCurrent()) return;
  BattleContext& context = BattleContext::Current();
  ecs::World& world = context.EntityWorld();
  // A spell is recognised by its SpellComponent and sounds by its card's action, so UnitSounds,
  // which needs a ParameterComponent, is not used.
  if (!world.Exists(data.entity) || !world.Has<SpellComponent>(data.entity)) return;
  const CardData* card = context.Balance().FindCard(world.Get<SpellComponent>(data.entity).type);
  const char* key = card ? SpellSoundKey(card->spell.action) : nullptr;
  const SoundTable* table = Table();
  if (key && table) Play(Mixer::Skill, table->FindSound(key));
}

void SoundPlayer::OnCardUsed(const BattleCard& card) {
  const SoundTable* table = Table();
  if (!table || !BattleContext::HasCurrent()) return;
  // Only cards of the player controlled on this device sound; the other side's cards stay silent.
  if (card.playerNo == BattleContext::Current().GetBattle().ControlPlayerNo()) Play(Mixer::Ui, table->CardUse());
}

void SoundPlayer::OnDamaged(const DamagedEventData& data) {
  const SoundTable* table = Table();
  // Only blocked damage sounds here; the sound of a hit comes from OnAttackHited.
  if (table && data.isBlock) Play(Mixer::Skill, table->Miss());
}

void SoundPlayer::OnSelfDestroyed(const EntityEventData& /*data*/) {
  if (const SoundTable* table = Table()) Play(Mixer::Battle, table->SelfDestroy());
}

void SoundPlayer::OnBlownAway(const EntityEventData& /*data*/) {
  if (const SoundTable* table = Table()) Play(Mixer::Battle, table->BlownAway());
}

void SoundPlayer::OnAoeProcessed(const AoeEventData& data) {
  const SoundTable* table = Table();
  // Other area effects make no sound of their own here.
  if (table && data.type == AoeType::TimeBomb) Play(Mixer::Battle, table->TimeBombExploded());
}

// ---- screen sounds ----

void SoundPlayer::OnWaveStarted(const WaveStartEventData& /*data*/) {
  if (const SoundTable* table = Table()) Play(Mixer::Popup, table->WaveStart());
}

void SoundPlayer::OnBattleRemainTimeNotified() {
  if (const SoundTable* table = Table()) Play(Mixer::Popup, table->TimeAlarm());
}

void SoundPlayer::OnAlerted() {
  if (const SoundTable* table = Table()) Play(Mixer::Popup, table->Alert());
}

void SoundPlayer::OnPopupOpened(const std::string& key) {
  // The event carries the sound table key, so whoever opens the popup chooses its sound.
  if (const SoundTable* table = Table()) Play(Mixer::Popup, table->FindSound(key));
}

void SoundPlayer::OnLobbyTouched(const eng::Vector3& /*point*/) {
  if (const SoundTable* table = Table()) Play(Mixer::Battle, table->LobbyTouch());
}
