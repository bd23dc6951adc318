#pragma once

#include <nlohmann/json_fwd.hpp>

#include "foundation/balance/SharedList.h"
#include "foundation/presentation/AssetRef.h"
#include "platform/math/Vector3.h"

// The effects of one character skeleton: spawn, projectiles per skill, area effects and timed
// effect events.
class CharacterFxData {
 public:
  struct ProjectileData {
    TemplateRef body, body2, body3;
    TemplateRef explosion, explosion2, explosion3;
    float height = 0.0f;
    float speed = 0.0f;

    // Index 1 and 2 pick the second and third body; any other index, or a missing choice, the
    // first. The index is a projectile event's projectileIndex.
    const TemplateRef& GetBody(int index) const;
    const TemplateRef& GetExplosion(int index) const;
  };

  struct Aoe {
    TemplateRef body;
    TemplateRef explosion;
  };

  struct Event {
    enum class Type : int {
      None = 0,
      SkillStart = 1,
      SkillHitProcess = 2,
      SkillHit = 3,
      AttackStart = 10,
      AttackHit = 11,
      Die = 20,
      SelfDestruct = 30
    };
    enum class AttachTarget : int { Self = 0, Target = 1 };

    Type type = Type::None;
    int skill = 0;
    AttachTarget attachTarget = AttachTarget::Self;
    eng::Vector3 offset;
    float delay = 0.0f;  // s
    TemplateRef templ;   // "template" in the table
  };

  SkeletonRef target;
  TemplateRef spawn;
  ProjectileData projectile;
  ProjectileData skillProjectile;
  ProjectileData skill2Projectile;
  ProjectileData skill3Projectile;
  ProjectileData skill4Projectile;
  Aoe aoe;
  SharedList<Event> events;

  // The projectile of a skill (1 to 4; any other value the default attack's). A choice without a
  // body falls back to the default attack's projectile for skill 0 or below, else to skill 1's.
  const ProjectileData& GetProjectile(int skill) const;
};

void from_json(const nlohmann::json& json, CharacterFxData::ProjectileData& data);
void from_json(const nlohmann::json& json, CharacterFxData::Aoe& data);
void from_json(const nlohmann::json& json, CharacterFxData::Event& data);
void from_json(const nlohmann::json& json, CharacterFxData& data);
