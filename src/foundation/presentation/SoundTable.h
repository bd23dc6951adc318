#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "foundation/BattleTypes.h"
#include "foundation/ViewType.h"
#include "foundation/balance/SharedList.h"
#include "foundation/presentation/AssetRef.h"
#include "foundation/singletons/SingletonDataAsset.h"

struct CommonSoundData {
  std::string key;
  ClipRef clip;
};

struct CharacterSoundData {
  SkeletonRef target;
  ClipRef damage;
  ClipRef spawn;
  ClipRef die;
  ClipRef attack;
  ClipRef skill1;
  ClipRef skill2;

  bool operator==(const CharacterSoundData&) const = default;
};

// The sounds: clips by key, per character skeleton, per view and per battle type, and the
// single-purpose ones.
class SoundTable : public SingletonDataAsset<SoundTable> {
 public:
  struct MusicSetting {
    ViewType type = ViewType::None;
    ClipRef clip;
  };
  struct BattleMusicSetting {
    BattleType type = BattleType::None;
    ClipRef clip;
  };

  // The clip of the first common sound with exactly that key; none when no entry has it.
  ClipRef FindSound(std::string_view key) const;
  // The character's clips; its missing attack, damage, skill1 and skill2 clips come from the
  // default character sound, spawn and die stay as found.
  CharacterSoundData FindSound(const SkeletonRef& skeleton) const;
  // The music of a view; for the battle view, of the current battle's type.
  ClipRef GetMusic(ViewType type, BattleType currentBattle) const;

  float NexusDamageSoundPlayDelay() const { return _nexusDamageSoundPlayDelay; }
  const ClipRef& LoginMusic() const { return _loginMusic; }
  const ClipRef& Alert() const { return _alert; }
  const ClipRef& Die() const { return _die; }
  const ClipRef& Miss() const { return _miss; }
  const ClipRef& CardUse() const { return _cardUse; }
  const ClipRef& TimeAlarm() const { return _timeAlarm; }
  const ClipRef& LobbyTouch() const { return _lobbyTouch; }
  const ClipRef& SelfDestroy() const { return _selfDestroy; }
  const ClipRef& BlownAway() const { return _blownAway; }
  const ClipRef& TimeBombExploded() const { return _timeBombExploded; }
  const ClipRef& WaveStart() const { return _waveStart; }

  const SharedList<CommonSoundData>& CommonSounds() const { return _commonSounds; }
  const SharedList<CharacterSoundData>& CharacterSounds() const { return _characterSounds; }
  const SharedList<MusicSetting>& Musics() const { return _musics; }
  const SharedList<BattleMusicSetting>& BattleMusics() const { return _battleMusics; }

  friend void from_json(const nlohmann::json& json, SoundTable& table);

 private:
  SharedList<CommonSoundData> _commonSounds;
  CharacterSoundData _defaultCharacterSound;
  SharedList<CharacterSoundData> _characterSounds;
  ClipRef _die, _miss, _alert, _cardUse, _timeAlarm, _lobbyTouch, _selfDestroy, _blownAway, _timeBombExploded,
      _waveStart;
  float _nexusDamageSoundPlayDelay = 0.0f;
  ClipRef _loginMusic;
  SharedList<MusicSetting> _musics;
  SharedList<BattleMusicSetting> _battleMusics;
};

void from_json(const nlohmann::json& json, CommonSoundData& data);
void from_json(const nlohmann::json& json, CharacterSoundData& data);
void from_json(const nlohmann::json& json, SoundTable::MusicSetting& data);
void from_json(const nlohmann::json& json, SoundTable::BattleMusicSetting& data);
