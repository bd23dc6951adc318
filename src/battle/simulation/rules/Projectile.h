#pragma once

#include <optional>
#include <vector>

#include "battle/simulation/Int3.h"
#include "battle/simulation/components/ParameterComponent.h"
#include "battle/simulation/components/ProjectileComponent.h"
#include "foundation/balance/AoeData.h"
#include "foundation/balance/BalanceEnums.h"
#include "foundation/balance/ProjectileData.h"
#include "foundation/balance/StatusEffectData.h"
#include "platform/ecs/Entity.h"
#include "platform/math/Vector3.h"

class BattleSystem;

// Anything a unit shoots that takes time to arrive. Its flight is simulation state: the entity's
// ProjectileComponent, moved and resolved by the projectile stage on every client alike. Its picture
// belongs to the presentation, which attaches a scene object through ProjectileViews and moves it
// each frame with a Projectile made from the launch (Advance).
class Projectile {
 public:
  // What a shooter fills in.
  struct InitParams {
    ProjectileType type = ProjectileType::Damage;
    ParameterComponent shooter;  // as it stands when it shoots
    ParameterComponent target;   // blank for a dummy fired at nothing
    Int3 dummyTargetPos;         // where a dummy flies to
    int index = 0;               // which of the skill's projectiles: picks its art
    int skill = 0;               // 0 for a default attack
    int range = 0;               // reach of the hit around the projectile; 0 or less: the target only
    int maxHitCount = 0;         // 0 or less: no limit
    bool penetration = false;    // flies penetrationDist along the shooter's facing, hitting on the way
    int penetrationDist = 0;
    float speed = 0.0f;   // world units per second
    float height = 0.0f;  // of the visual arc
    bool isDefaultAttack = false;
    std::vector<StatusEffectData> statusEffects;
    ProjectileData::Damage damageData;
    ProjectileData::Heal healData;
    AoeData aoeData;
    TargetingFilter targetingFilter = TargetingFilter::None;
  };

  // Where the picture of a projectile is this frame.
  struct Pose {
    eng::Vector3 position;  // on the arc
    eng::Vector3 shadow;    // the ground point under it
    eng::Vector3 heading;   // the object's x axis points along this
  };

  // Creates the projectile's entity with its flight, hit list and effects, has the presentation
  // attach its scene object, and raises projectileFired (not for a dummy). The flight takes the x
  // distance to its end at `speed`, rounded to ticks. Returns the entity.
  static ecs::Entity Initialize(BattleSystem& system, const InitParams& initParams);

  // The simulated end of the flight: the penetration distance along the shooter's facing, the dummy
  // target point for a dummy, else the target.
  static Int3 SimulatedEnd(const InitParams& initParams, float shooterDirection);
  // How far along its flight a projectile is after `elapsed` of `duration` ticks, in [0, 1].
  static float Progress(int elapsed, int duration);
  // The simulated place at that point: the straight line between the two ends, in world units,
  // rounded back to simulation units.
  static Int3 SimulatedPosition(Int3 startPos, Int3 endPos, int elapsed, int duration);

  // ---- the picture ----
  // The visual starts at the shooter's "shot" bone and ends at `visualEnd`: for a penetrating
  // projectile its simulated end at the start's height, for a dummy its target point, else the
  // target's "damage" bone (which it then follows).
  Projectile(eng::Vector3 startPos, eng::Vector3 visualEnd, float height);
  // One frame of `dt` seconds. Nothing moves while the battle waits for step data. `targetBone` is
  // the target's "damage" bone while the target still exists; a projectile that homes in on it
  // follows. The picture takes as long as the flight: duration ticks at tickPerSecond.
  std::optional<Pose> Advance(float dt, int tickPerSecond, bool isSynchronizing, const ProjectileComponent& component,
                              std::optional<eng::Vector3> targetBone);
  // The visual end of a launch when it does not home in on a bone.
  static eng::Vector3 VisualEnd(eng::Vector3 startPos, ProjectileType type, bool penetration, Int3 simulatedEnd,
                                Int3 dummyTargetPos);

  float Elapsed() const { return _elapsed; }

 private:
  float _elapsed = 0.0f;  // seconds since the launch
  float _height = 0.0f;
  eng::Vector3 _startPos;
  eng::Vector3 _endPos;
  eng::Vector3 _position;  // where the picture was last put
};
