#pragma once

#include <string_view>

#include "foundation/events/GameEvent.h"
#include "foundation/presentation/AssetRef.h"
#include "foundation/presentation/CharacterFxData.h"
#include "platform/ecs/Query.h"
#include "platform/ecs/System.h"
#include "platform/math/Vector3.h"

namespace eng {
class Transform;
}  // namespace eng

class BattleContext;
class Character;
class GameObjectEntity;
struct DamagedEventData;
struct EntityEventData;
struct HealEventData;
struct HitEventData;
struct ProjectileEventData;
struct SkillUseEventData;
struct StatusEffectEventData;

// The effects that belong to units: spawn flashes, hit sparks, heal and revive glows, a mark per
// status effect, one shield per unit, projectile explosions, and what each character's own effect
// set ties to its attacks, skills, death and self-destruction. Marks and shields stay while their
// cause lasts and follow their unit every frame; everything else is a timed effect.
class CharacterFxSystem final : public ecs::System {
 public:
  static constexpr std::string_view DamageBone = "damage";
  static constexpr float RequestKeepTime = 2.0f;  // s
  static constexpr float SparkTime = 1.0f;        // s
  static constexpr float ExplosionTime = 2.0f;    // s

  explicit CharacterFxSystem(BattleContext& context) : _context(context) {}

  void OnUnitSpawned(const EntityEventData& data);
  void OnDamaged(const DamagedEventData& data);
  void OnHealed(const HealEventData& data);
  void OnRevived(const EntityEventData& data);
  void OnProjectileExploded(const ProjectileEventData& data);
  void OnStatusEffectAdded(const StatusEffectEventData& data);
  void OnShieldAdded(const EntityEventData& data);
  // The unit's own effects of that kind, in its set's order. `second` is the other unit of the
  // event (the hit target), null when the event has none; `skill` matters for skill kinds only.
  void PlayEffect(ecs::Entity unit, CharacterFxData::Event::Type type, ecs::Entity second, int skill);

 protected:
  void OnCreate(ecs::World& world) override;
  void OnUpdate(ecs::World& world) override;
  void OnDestroy(ecs::World& world) override;

 private:
  Character* CharacterOf(ecs::Entity unit) const;
  // A timed effect that shows from `spawnTick` on and follows `body`; none without a body.
  void Request(const TemplateRef& templ, eng::Vector3 offset, eng::Transform* body, bool inverse, int spawnTick);
  // An effect shown at once; null without a template.
  GameObjectEntity* Show(const TemplateRef& templ, float duration, eng::Vector3 position);
  void FollowMarks(ecs::World& world);
  void FollowShields(ecs::World& world);

  BattleContext& _context;
  ecs::Query _shieldGroup;
  ecs::Query _markGroup;
  EventSubscriptions _subscriptions;
};
