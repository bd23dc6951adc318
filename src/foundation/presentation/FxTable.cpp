/*
 * Loads the effect tables from JSON and answers lookups by character skeleton, spell action,
 * status effect, hero tier and spell stack. Character records are large and held through shared
 * pointers, so their lookup returns a pointer that is null on a miss. The other lookups return
 * copies, and a miss there shows as a default record or an empty template. The table has to be
 * loaded before the lookups can find anything.
 */
#include "foundation/presentation/FxTable.h"

#include <stdexcept>

#include "foundation/presentation/PresentationJson.h"
#include "foundation/utils/ContainerExtensions.h"

using CE = ContainerExtensions;

TemplateRef SpellFxData::GetWarningMark(SideType side) const {
  const int index = static_cast<int>(side);
  // Checked before the cast to size_t, which would turn -1 into a huge index and quietly yield the
  // first mark instead of an error.
  if (index < 0) throw std::out_of_range("warning mark of side " + std::to_string(index));
  // With two marks, side 1 gets the second; with a single mark, side 1 gets the first. The result
  // is a copy, so it outlives a temporary record such as the one Find returns for a spell action.
  if (static_cast<std::size_t>(index) < warningMarks.size()) return warningMarks[static_cast<std::size_t>(index)];
  return warningMarks.empty() ? TemplateRef() : warningMarks.front();
}

const CharacterFxData* FxTable::Find(const SkeletonRef& skeleton) const {
  for (const auto& character : characters) {
    // Each pointer is followed without a null test, so code that adds to characters must never put
    // in a null one. The raw pointer returned stays valid only while some shared pointer still
    // holds the record.
    if (character->target == skeleton) return character.get();
  }
  return nullptr;
}

SpellFxData FxTable::Find(SpellAction action) const {
  return CE::FindValue(spells, [action](const SpellFxData& s) { return s.action == action; });
}

StatusEffectFxData FxTable::Find(StatusEffectType type) const {
  return CE::FindValue(statusEffects, [type](const StatusEffectFxData& s) { return s.type == type; });
}

TemplateRef FxTable::GetHeroCardFrame(int tier) const {
  // Taking templ by value matters here, as the record found is a temporary that ends with this
  // statement.
  return CE::FindValue(heroCardFrames, [tier](const HeroCardFrameFxData& f) { return f.tier == tier; }).templ;
}

TemplateRef FxTable::GetSpellCardFrame(int stack) const {
  // The stack must match exactly: with frames for stacks 1 and 2 only, stack 3 gets none rather
  // than the frame for 2.
  return CE::FindValue(spellCardFrames, [stack](const SpellCardFrameFxData& f) { return f.stack == stack; }).templ;
}

void from_json(const nlohmann::json& json, CommonFxData& data) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "template", data.templ);
  JsonMembers::Read(json, "offset", data.offset);
}

void from_json(const nlohmann::json& json, HitFxData& data) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "melee", data.melee);
  JsonMembers::Read(json, "ranged", data.ranged);
  JsonMembers::Read(json, "spell", data.spell);
  JsonMembers::Read(json, "leftNexus", data.leftNexus);
  JsonMembers::Read(json, "rightNexus", data.rightNexus);
  JsonMembers::Read(json, "offset", data.offset);
}

void from_json(const nlohmann::json& json, StatusEffectFxData& data) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "type", data.type);
  JsonMembers::Read(json, "template", data.templ);
  JsonMembers::Read(json, "offset", data.offset);
}

void from_json(const nlohmann::json& json, SpellFxData::ExtraSpawn& data) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "offset", data.offset);
  JsonMembers::Read(json, "delay", data.delay);
  JsonMembers::Read(json, "speed", data.speed);
}

void from_json(const nlohmann::json& json, SpellFxData& data) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "action", data.action);
  JsonMembers::Read(json, "main", data.main);
  JsonMembers::Read(json, "duration", data.duration);
  JsonMembers::Read(json, "explosion", data.explosion);
  JsonMembers::Read(json, "use", data.use);
  JsonMembers::Read(json, "warningMarks", data.warningMarks);
  JsonMembers::Read(json, "extraSpawns", data.extraSpawns);
}

void from_json(const nlohmann::json& json, HeroCardFrameFxData& data) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "tier", data.tier);
  JsonMembers::Read(json, "template", data.templ);
}

void from_json(const nlohmann::json& json, SpellCardFrameFxData& data) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "stack", data.stack);
  JsonMembers::Read(json, "template", data.templ);
}

void from_json(const nlohmann::json& json, FxTable& table) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "touch", table.touch);
  JsonMembers::Read(json, "spawn", table.spawn);
  JsonMembers::Read(json, "heal", table.heal);
  JsonMembers::Read(json, "shield", table.shield);
  JsonMembers::Read(json, "revive", table.revive);
  JsonMembers::Read(json, "projectileMiss", table.projectileMiss);
  JsonMembers::Read(json, "nexusDust", table.nexusDust);
  JsonMembers::Read(json, "hit", table.hit);
  // The records are read into a local list first, because the table stores pointers to const
  // records and not the records themselves. If this read throws, the table's old characters are
  // still in place, though the members read above have already been replaced.
  SharedList<CharacterFxData> characters;
  JsonMembers::Read(json, "characters", characters);
  // Without this a second load into the same table would append to the old records, and Find would
  // go on returning those, being first in the list.
  table.characters.clear();
  for (const CharacterFxData& character : characters) {
    // Every record gets its own allocation, so its address does not move when the vector grows,
    // and copies of the table share it.
    table.characters.push_back(std::make_shared<const CharacterFxData>(character));
  }
  JsonMembers::Read(json, "statusEffects", table.statusEffects);
  JsonMembers::Read(json, "spells", table.spells);
  JsonMembers::Read(json, "heroCardFrames", table.heroCardFrames);
  JsonMembers::Read(json, "spellCardFrames", table.spellCardFrames);
  JsonMembers::Read(json, "premiumSeasonReward", table.premiumSeasonReward);
  JsonMembers::Read(json, "freeSeasonReward", table.freeSeasonReward);
  JsonMembers::Read(json, "commonReward", table.commonReward);
  JsonMembers::Read(json, "replaceCardT1", table.replaceCardT1);
  JsonMembers::Read(json, "replaceCardT2", table.replaceCardT2);
  JsonMembers::Read(json, "replaceCardT3", table.replaceCardT3);
  JsonMembers::Read(json, "replaceCardT4", table.replaceCardT4);
}
