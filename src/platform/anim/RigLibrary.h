#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/RigData.h"
#include "platform/gfx/placeholder/CharacterArt.h"

namespace eng {

// What the library needs to know of a character key: its figure and whether it flies.
struct RigSpec {
  CharacterRole role = CharacterRole::Warrior;
  bool air = false;
};

// Rigs by character key, built from the placeholder parts and the clip recipes of
// data/rigs/rigs.json: a bone tree (root, body, head, weapon, wings and the "damage" point),
// clips "stay", "stay1", "move", "attack1", "skill1", "skill2", "die" and "rebirth", and "hit"
// events in the attack and skill clips.
//
// The hit times are a hook: SetHitTimeSource gives, per key and clip, the times the battle's timing
// table holds, and the strike poses are laid on those times, so what a player sees hit is what the
// rules hit. Without a source (or when it has no entry) the recipe's own times serve. Times are
// checked when a rig is built: finite, from 0 up, in order.
class RigLibrary {
 public:
  using SpecSource = std::function<std::optional<RigSpec>(std::string_view key)>;
  using HitTimeSource = std::function<std::optional<std::vector<float>>(std::string_view key, std::string_view clip)>;

  // The clips that carry "hit" events.
  static constexpr const char* kHitClips[] = {"attack1", "skill1", "skill2"};

  // The process's library, with the built-in recipes read on first use.
  static RigLibrary& Instance();

  RigLibrary() = default;
  // Throws std::runtime_error naming the source, the role, the clip or pose, and the fault.
  void ParseRecipes(std::string_view json, std::string_view source);
  void LoadRecipes(const std::string& path);
  bool HasRecipes() const { return !_roles.empty(); }

  void SetSpecSource(SpecSource source);
  void SetHitTimeSource(HitTimeSource source);

  // The rig of a key, built once and then shared; none for a key the recipe source does not know.
  std::shared_ptr<const RigData> Get(std::string_view key);
  // A rig built now, not kept (tools, galleries, tests).
  std::shared_ptr<const RigData> Build(std::string_view key, const RigSpec& spec) const;
  // Forgets the built rigs: the next Get builds again (after the timing table changed).
  void Clear() { _rigs.clear(); }

  // Resource names of the templates RegisterResources serves.
  static std::string CharacterTemplateName(std::string_view key) { return "Character/Rig (" + std::string(key) + ")"; }
  static std::string CardArtTemplateName(std::string_view key) { return "Card/SkeletonGraphic (" + std::string(key) + ")"; }
  // Serves, from the running engine's resources, for every key Get knows: the rig data under the
  // key itself (read-only, shared), "Character/Rig (key)" (a world skeleton on the sorting layer
  // "Character" with its animator, playing "stay") and "Card/SkeletonGraphic (key)" (the UI
  // graphic, looping "stay1"). The library must outlive that engine.
  void RegisterResources();

 private:
  struct Channel {
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
  };
  using Pose = std::map<std::string, Channel, std::less<>>;
  struct ClipRecipe {
    float duration = 0.0f;
    std::vector<std::pair<float, std::string>> keys;
    std::vector<float> hits;
    float windup = 0.2f;
    float recover = 0.3f;
    std::string windupPose;
    std::string hitPose;
  };
  struct RoleRecipe {
    std::map<std::string, Pose, std::less<>> poses;
    std::map<std::string, ClipRecipe, std::less<>> clips;
  };

  static RoleRecipe ParseRole(const nlohmann::json& merged);
  AnimationClipData BuildClip(const RigData& rig, const RoleRecipe& role, const std::string& name, const ClipRecipe& recipe,
                              const std::vector<float>* hits) const;
  const RoleRecipe& RoleFor(CharacterRole role) const;

  std::map<std::string, RoleRecipe, std::less<>> _roles;
  SpecSource _specs;
  HitTimeSource _hitTimes;
  std::map<std::string, std::shared_ptr<const RigData>, std::less<>> _rigs;
};

}  // namespace eng
