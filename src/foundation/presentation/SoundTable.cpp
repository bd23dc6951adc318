/*
 * Answers which clip to play and loads the clip lists from JSON. The lookups search lists by key,
 * skeleton, view or battle type, and a search without a match gives an empty value instead of
 * failing. Only the character lookup then fills gaps, from the default character sound; the
 * single-purpose clips are read here and handed out by the header's accessors.
 */
#include "foundation/presentation/SoundTable.h"

#include "foundation/presentation/PresentationJson.h"
#include "foundation/utils/ContainerExtensions.h"

ClipRef SoundTable::FindSound(std::string_view key) const {
  return ContainerExtensions::FindValue(_commonSounds, [key](const CommonSoundData& s) { return s.key == key; }).clip;
}

// Works on a copy, so filling the gaps leaves the table unchanged. For a skeleton without an entry
// the copy starts empty: it gets the four default clips, and its target stays unset instead of
// naming the skeleton asked for.
CharacterSoundData SoundTable::FindSound(const SkeletonRef& skeleton) const {
  CharacterSoundData found = ContainerExtensions::FindValue(
      _characterSounds, [&skeleton](const CharacterSoundData& s) { return s.target == skeleton; });
  // Pointers to members let one loop treat the four clips alike; a new clip that should fall back
  // to the default must be added to this list.
  for (auto member : {&CharacterSoundData::attack, &CharacterSoundData::damage, &CharacterSoundData::skill1,
                      &CharacterSoundData::skill2}) {
    // Each clip is decided separately: an entry with only attack set keeps it and takes damage,
    // skill1 and skill2 from the default. A clip that the default lacks too stays none.
    if ((found.*member).IsNone()) found.*member = _defaultCharacterSound.*member;
  }
  return found;
}

ClipRef SoundTable::GetMusic(ViewType type, BattleType currentBattle) const {
  // Battle music comes from its own list alone: a battle type without an entry gives none, and a
  // Battle entry in the view list is not consulted. For other views currentBattle has no effect.
  if (type == ViewType::Battle) {
    return ContainerExtensions::FindValue(_battleMusics, [currentBattle](const BattleMusicSetting& m) {
             return m.type == currentBattle;
           }).clip;
  }
  return ContainerExtensions::FindValue(_musics, [type](const MusicSetting& m) { return m.type == type; }).clip;
}

void from_json(const nlohmann::json& json, CommonSoundData& data) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "key", data.key);
  JsonMembers::Read(json, "clip", data.clip);
}

void from_json(const nlohmann::json& json, CharacterSoundData& data) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "target", data.target);
  JsonMembers::Read(json, "damage", data.damage);
  JsonMembers::Read(json, "spawn", data.spawn);
  JsonMembers::Read(json, "die", data.die);
  JsonMembers::Read(json, "attack", data.attack);
  JsonMembers::Read(json, "skill1", data.skill1);
  JsonMembers::Read(json, "skill2", data.skill2);
}

void from_json(const nlohmann::json& json, SoundTable::MusicSetting& data) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "type", data.type);
  JsonMembers::Read(json, "clip", data.clip);
}

// Has the same member names as the view setting above, but "type" is a BattleType here, so its
// integers belong to another enumeration.
void from_json(const nlohmann::json& json, SoundTable::BattleMusicSetting& data) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "type", data.type);
  JsonMembers::Read(json, "clip", data.clip);
}

void from_json(const nlohmann::json& json, SoundTable& table) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "commonSounds", table._commonSounds);
  JsonMembers::Read(json, "defaultCharacterSound", table._defaultCharacterSound);
  JsonMembers::Read(json, "characterSounds", table._characterSounds);
  // This table-wide clip is separate from the "die" of a character entry, and FindSound does not
  // fall back to it.
  JsonMembers::Read(json, "die", table._die);
  JsonMembers::Read(json, "miss", table._miss);
  JsonMembers::Read(json, "alert", table._alert);
  JsonMembers::Read(json, "cardUse", table._cardUse);
  JsonMembers::Read(json, "timeAlarm", table._timeAlarm);
  JsonMembers::Read(json, "lobbyTouch", table._lobbyTouch);
  JsonMembers::Read(json, "selfDestroy", table._selfDestroy);
  JsonMembers::Read(json, "blownAway", table._blownAway);
  JsonMembers::Read(json, "timeBombExploded", table._timeBombExploded);
  JsonMembers::Read(json, "waveStart", table._waveStart);
  JsonMembers::Read(json, "nexusDamageSoundPlayDelay", table._nexusDamageSoundPlayDelay);
  JsonMembers::Read(json, "loginMusic", table._loginMusic);
  JsonMembers::Read(json, "musics", table._musics);
  JsonMembers::Read(json, "battleMusics", table._battleMusics);
}
