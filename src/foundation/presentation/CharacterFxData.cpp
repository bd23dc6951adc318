/*
 * Picks the effect templates for a character's projectiles and reads its effect record from JSON.
 * GetProjectile first settles which projectile record a skill uses; GetBody and GetExplosion on
 * that record then choose a variant by index. Both steps fall back when the choice is empty, and
 * the last fallback may itself be empty, so callers still have to check for none. The results are
 * references into the CharacterFxData, which must outlive them.
 */
#include "foundation/presentation/CharacterFxData.h"

#include "foundation/presentation/PresentationJson.h"

namespace {

const TemplateRef& Choose(int index, const TemplateRef& first, const TemplateRef& second, const TemplateRef& third) {
  const TemplateRef& chosen = index == 1 ? second : index == 2 ? third : first;
  // An empty choice goes straight to the first, not to the one before it: index 2 without a third
  // template gives the first even when a second exists.
  return chosen.IsNone() ? first : chosen;
}

}  // namespace

const TemplateRef& CharacterFxData::ProjectileData::GetBody(int index) const { return Choose(index, body, body2, body3); }

const TemplateRef& CharacterFxData::ProjectileData::GetExplosion(int index) const {
  return Choose(index, explosion, explosion2, explosion3);
}

const CharacterFxData::ProjectileData& CharacterFxData::GetProjectile(int skill) const {
  const ProjectileData* chosen = &projectile;
  switch (skill) {
    case 1: chosen = &skillProjectile; break;
    case 2: chosen = &skill2Projectile; break;
    case 3: chosen = &skill3Projectile; break;
    case 4: chosen = &skill4Projectile; break;
    default: break;
  }
  // Only the first body decides whether a record counts as present; one with just body2 or an
  // explosion is passed over. With skill 3 and no body in skill3Projectile the result is
  // skillProjectile, whether or not that one has a body.
  if (!chosen->body.IsNone()) return *chosen;
  return skill <= 0 ? projectile : skillProjectile;
}

void from_json(const nlohmann::json& json, CharacterFxData::ProjectileData& data) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "body", data.body);
  JsonMembers::Read(json, "body2", data.body2);
  JsonMembers::Read(json, "body3", data.body3);
  JsonMembers::Read(json, "explosion", data.explosion);
  JsonMembers::Read(json, "explosion2", data.explosion2);
  JsonMembers::Read(json, "explosion3", data.explosion3);
  JsonMembers::Read(json, "height", data.height);
  JsonMembers::Read(json, "speed", data.speed);
}

void from_json(const nlohmann::json& json, CharacterFxData::Aoe& data) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "body", data.body);
  JsonMembers::Read(json, "explosion", data.explosion);
}

void from_json(const nlohmann::json& json, CharacterFxData::Event& data) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "type", data.type);
  JsonMembers::Read(json, "skill", data.skill);
  JsonMembers::Read(json, "attachTarget", data.attachTarget);
  JsonMembers::Read(json, "offset", data.offset);
  JsonMembers::Read(json, "delay", data.delay);
  // The member is called templ because template is a reserved word in C++; the JSON key keeps the
  // full word.
  JsonMembers::Read(json, "template", data.templ);
}

void from_json(const nlohmann::json& json, CharacterFxData& data) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "target", data.target);
  JsonMembers::Read(json, "spawn", data.spawn);
  JsonMembers::Read(json, "projectile", data.projectile);
  JsonMembers::Read(json, "skillProjectile", data.skillProjectile);
  JsonMembers::Read(json, "skill2Projectile", data.skill2Projectile);
  JsonMembers::Read(json, "skill3Projectile", data.skill3Projectile);
  JsonMembers::Read(json, "skill4Projectile", data.skill4Projectile);
  JsonMembers::Read(json, "aoe", data.aoe);
  JsonMembers::Read(json, "events", data.events);
}
