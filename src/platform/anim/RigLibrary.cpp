/*
 * Turns recipe JSON into poses and clips per role, then builds rigs from them and keeps one per
 * key. ParseRecipes lays each role's patch over the shared recipes, checks the result and stores
 * it once every role has passed. Get asks the spec source for a key's role and air flag, and Build
 * draws the parts, lays out bones and slots and bakes the clips into bone tracks. New recipes or a
 * new source empty the rig cache, while rigs already handed out stay as they were. Recipes must be
 * in place before Build, or RoleFor throws.
 */
#include "platform/anim/RigLibrary.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "platform/core/AppPaths.h"
#include "platform/core/FileIO.h"
#include "platform/gfx/Sprite.h"
#include "platform/gfx/Texture.h"

namespace eng {

namespace {

using nlohmann::json;

// Bounds a recipe's duration and its hit times, and also the times a hit time source returns. A
// built strike clip may run longer, since BuildClip adds the recovery after the last hit.
constexpr float kMaxClipSeconds = 30.0f;
// The bone names a pose may use. They must match the names Build gives its bones: BuildClip drops
// a track whose bone the rig lacks without any error.
constexpr const char* kBones[] = {"root", "body", "head", "weapon", "wings", "damage"};
// ParseRecipes makes recipes for these roles alone, so RoleFor throws for a role left out here.
constexpr CharacterRole kRoles[] = {CharacterRole::Warrior, CharacterRole::Assassin, CharacterRole::Speeder,
                                    CharacterRole::Ranger,  CharacterRole::Tanker,   CharacterRole::Artillery,
                                    CharacterRole::Nexus};

// Carries a fault without saying where it lies. ParseRole adds the clip name, and ParseRecipes
// adds source and role and rethrows it as a plain std::runtime_error.
class RecipeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An absent key yields the fallback, but a key that is present with another type, null included,
// is an error. The finite check is made on the converted float, which is the value the rig will
// use.
float Number(const json& object, const char* key, float fallback) {
  const auto found = object.find(key);
  if (found == object.end()) return fallback;
  if (!found->is_number() || !std::isfinite(found->get<float>())) {
    throw RecipeError(std::string("\"") + key + "\" is not a number");
  }
  return found->get<float>();
}

// Absent text comes back empty, which ParseRole and BuildClip read as "no pose given".
std::string Text(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) return {};
  if (!found->is_string()) throw RecipeError(std::string("\"") + key + "\" is not text");
  return found->get<std::string>();
}

// Returns a reference into the parent, so the parent must outlive it. The empty object is static
// so that the reference stays valid when the key is absent.
const json& Object(const json& parent, const char* key) {
  static const json empty = json::object();
  const auto found = parent.find(key);
  if (found == parent.end()) return empty;
  if (!found->is_object()) throw RecipeError(std::string("\"") + key + "\" is not an object");
  return *found;
}

// Equal neighbours pass, so two hits may share a time. It throws the plain error type because
// Build also uses it on times that come from the hit time source, outside any recipe.
void CheckTimes(const std::vector<float>& times, const std::string& what) {
  float previous = 0.0f;
  for (const float t : times) {
    if (!std::isfinite(t) || t < 0.0f || t > kMaxClipSeconds) {
      throw std::runtime_error(what + ": time " + std::to_string(t) + " is outside 0.." +
                               std::to_string(static_cast<int>(kMaxClipSeconds)) + " s");
    }
    if (t < previous) throw std::runtime_error(what + ": times are not in order");
    previous = t;
  }
}

// Yields null when the alpha byte, the fourth of each pixel, is zero throughout, and Skeleton then
// skips the slot. The scan has to come before the pixels are moved into the texture.
std::shared_ptr<Sprite> PartSprite(const std::string& key, const CharacterLook& look, CharacterPart part, const char* name) {
  CharacterPartArt art = CharacterArt::Draw(look, part);
  bool any = false;
  for (int i = 0, n = art.pixels.Width() * art.pixels.Height(); i < n && !any; ++i) any = art.pixels.Data()[i * 4 + 3] != 0;
  if (!any) return nullptr;
  Sprite::Options options;
  options.pivot = art.pivot;
  options.pixelsPerUnit = CharacterArt::kPixelsPerUnit;
  return Sprite::Create(key + "/" + name, Texture::Create(std::move(art.pixels)), options);
}

}  // namespace

RigLibrary& RigLibrary::Instance() {
  static RigLibrary library;
  // If loading throws, the library stays without recipes, so the next call tries to load them
  // again.
  if (!library.HasRecipes()) {
    library.LoadRecipes((AppPaths::BuiltInDataRoot() / "rigs" / "rigs.json").string());
  }
  return library;
}

void RigLibrary::LoadRecipes(const std::string& path) {
  const std::optional<std::string> text = FileIO::ReadText(path);
  if (!text) throw std::runtime_error(path + ": cannot be read");
  ParseRecipes(*text, path);
}

// Poses are read before clips because clips name poses and each name is checked against the
// finished set.
RigLibrary::RoleRecipe RigLibrary::ParseRole(const json& merged) {
  RoleRecipe role;
  for (const auto& [name, bones] : Object(merged, "poses").items()) {
    if (!bones.is_object()) throw RecipeError("pose \"" + name + "\" is not an object");
    Pose pose;
    for (const auto& [bone, channel] : bones.items()) {
      if (std::find(std::begin(kBones), std::end(kBones), bone) == std::end(kBones)) {
        throw RecipeError("pose \"" + name + "\": no bone \"" + bone + "\"");
      }
      if (!channel.is_object()) throw RecipeError("pose \"" + name + "\": \"" + bone + "\" is not an object");
      // Missing offsets become 0 and missing scales 1, so a channel that gives just "rotation"
      // leaves the bone's place and size at rest.
      pose[bone] = {Number(channel, "x", 0.0f), Number(channel, "y", 0.0f), Number(channel, "rotation", 0.0f),
                    Number(channel, "sx", 1.0f), Number(channel, "sy", 1.0f)};
    }
    role.poses[name] = std::move(pose);
  }
  for (const auto& [name, entry] : Object(merged, "clips").items()) {
    try {
      if (!entry.is_object()) throw RecipeError("not an object");
      ClipRecipe clip;
      clip.duration = Number(entry, "duration", 0.0f);
      // A missing duration falls back to 0 and is rejected here, which makes the field mandatory,
      // for strike clips too.
      if (!(clip.duration > 0.0f) || clip.duration > kMaxClipSeconds) throw RecipeError("\"duration\" must be in (0, 30] s");
      if (const auto keys = entry.find("keys"); keys != entry.end()) {
        if (!keys->is_array()) throw RecipeError("\"keys\" is not a list");
        for (const json& key : *keys) {
          if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_string()) {
            throw RecipeError("a key is [seconds, \"pose\"]");
          }
          clip.keys.emplace_back(key[0].get<float>(), key[1].get<std::string>());
        }
      }
      if (const auto hits = entry.find("hits"); hits != entry.end()) {
        if (!hits->is_array()) throw RecipeError("\"hits\" is not a list");
        for (const json& hit : *hits) {
          if (!hit.is_number()) throw RecipeError("a hit time is not a number");
          clip.hits.push_back(hit.get<float>());
        }
      }
      // The fallbacks are the ClipRecipe defaults, 0.2 s and 0.3 s. Negative values become 0.
      clip.windup = std::max(0.0f, Number(entry, "windup", clip.windup));
      clip.recover = std::max(0.0f, Number(entry, "recover", clip.recover));
      clip.windupPose = Text(entry, "windupPose");
      clip.hitPose = Text(entry, "hitPose");
      // Rewrapped as a RecipeError so that the outer handler adds the clip's name to the message.
      try {
        CheckTimes(clip.hits, "hits");
      } catch (const std::runtime_error& error) {
        throw RecipeError(error.what());
      }
      float previous = 0.0f;
      // Equal key times are allowed and make the pose jump. A pose named by a key must be defined,
      // even "rest"; only the "rest" keys that BuildClip adds itself may go without an entry.
      for (const auto& [time, pose] : clip.keys) {
        if (time < previous || time > clip.duration) throw RecipeError("key times must rise within the duration");
        previous = time;
        if (!role.poses.contains(pose)) throw RecipeError("no pose \"" + pose + "\"");
      }
      for (const std::string* pose : {&clip.windupPose, &clip.hitPose}) {
        if (!pose->empty() && !role.poses.contains(*pose)) throw RecipeError("no pose \"" + *pose + "\"");
      }
      // When both are given, the hit pose wins: BuildClip discards the listed keys and lays out
      // its own.
      if (clip.keys.empty() && clip.hitPose.empty()) throw RecipeError("needs \"keys\" or a \"hitPose\"");
      role.clips[name] = std::move(clip);
    } catch (const RecipeError& error) {
      throw RecipeError("clip \"" + name + "\": " + error.what());
    }
  }
  return role;
}

void RigLibrary::ParseRecipes(std::string_view text, std::string_view source) {
  const std::string where(source);
  json document;
  try {
    document = json::parse(text);
  } catch (const json::parse_error& error) {
    throw std::runtime_error(where + ": not valid JSON: " + error.what());
  }
  if (!document.is_object()) throw std::runtime_error(where + ": the top level must be an object");
  // Results gather in a local map, so a fault in any role leaves the recipes and rigs in use
  // untouched.
  std::map<std::string, RoleRecipe, std::less<>> roles;
  std::string current = "the shared recipes";
  try {
    json shared = json::object();
    shared["poses"] = Object(document, "poses");
    shared["clips"] = Object(document, "clips");
    const json& overrides = Object(document, "roles");
    // Without this check a misspelt role name would be ignored, since the loop below looks up
    // known names only.
    for (const auto& [name, patch] : overrides.items()) {
      const bool known = std::any_of(std::begin(kRoles), std::end(kRoles),
                                     [&](CharacterRole r) { return CharacterArt::RoleName(r) == name; });
      if (!known) throw RecipeError("no role \"" + name + "\"");
    }
    for (const CharacterRole role : kRoles) {
      const std::string name(CharacterArt::RoleName(role));
      current = "role \"" + name + "\"";
      json merged = shared;
      // A JSON merge patch merges objects key by key, replaces lists and plain values whole, and
      // removes a key set to null. A role that gives "move" just a "duration" of 0.8 keeps the
      // shared keys of "move", while "move": null deletes the clip and then fails the check for
      // required clips.
      if (const auto patch = overrides.find(name); patch != overrides.end()) merged.merge_patch(*patch);
      RoleRecipe recipe = ParseRole(merged);
      // The registered templates start "stay" and "stay1" by name, so every role must end up with
      // them, whether shared or its own.
      for (const char* required : {"stay", "stay1", "move", "attack1", "skill1", "skill2", "die", "rebirth"}) {
        if (!recipe.clips.contains(required)) throw RecipeError(std::string("no clip \"") + required + "\"");
      }
      roles[name] = std::move(recipe);
    }
  } catch (const RecipeError& error) {
    throw std::runtime_error(where + ": " + current + ": " + error.what());
  } catch (const json::exception& error) {
    throw std::runtime_error(where + ": " + current + ": " + error.what());
  }
  // Reached only when every role parsed. The cached rigs were baked from the old recipes, so they
  // go too.
  _roles = std::move(roles);
  _rigs.clear();
}

// Keys may now map to other roles, so the cached rigs are dropped. With an empty source Get
// returns null.
void RigLibrary::SetSpecSource(SpecSource source) {
  _specs = std::move(source);
  _rigs.clear();
}

// Hit times are baked into the clips when a rig is built, so a new source takes effect only
// through a rebuild.
void RigLibrary::SetHitTimeSource(HitTimeSource source) {
  _hitTimes = std::move(source);
  _rigs.clear();
}

// The reference points into the stored recipes and ends with the next successful ParseRecipes.
const RigLibrary::RoleRecipe& RigLibrary::RoleFor(CharacterRole role) const {
  const auto found = _roles.find(CharacterArt::RoleName(role));
  if (found == _roles.end()) {
    throw std::runtime_error("rigs: no recipes for the role \"" + std::string(CharacterArt::RoleName(role)) + "\"");
  }
  return found->second;
}

// Null hits mean the recipe's own times, while an empty list means no hits at all. The rig's bones
// must be complete, since poses are resolved to bone indices here.
AnimationClipData RigLibrary::BuildClip(const RigData& rig, const RoleRecipe& role, const std::string& name,
                                        const ClipRecipe& recipe, const std::vector<float>* hits) const {
  AnimationClipData clip;
  clip.name = name;
  clip.duration = recipe.duration;
  std::vector<std::pair<float, std::string>> keys = recipe.keys;
  const std::vector<float>& times = hits != nullptr ? *hits : recipe.hits;
  if (!recipe.hitPose.empty()) {
    // The strike lands on every hit time: wind up before it, strike on it, recover after the last.
    keys.clear();
    keys.emplace_back(0.0f, "rest");
    for (const float hit : times) {
      const float last = keys.back().first;
      // The windup pose sits the windup time before the hit, but never earlier than halfway from
      // the previous key. With windup 0.2 and hits at 0.5 and 0.6, the first windup falls at 0.3;
      // the second would fall at 0.4, before the last strike, so it moves to 0.55.
      const float windup = std::max(last + (hit - last) * 0.5f, hit - recipe.windup);
      // Skipped when it would coincide with a neighbouring key, as with a windup of 0 or two hits
      // at the same time.
      if (!recipe.windupPose.empty() && windup > last && windup < hit) keys.emplace_back(windup, recipe.windupPose);
      keys.emplace_back(std::max(hit, last), recipe.hitPose);
      clip.events.push_back({hit, "hit"});
    }
    // Recovery may lengthen the clip but never shortens it: a last hit at 0.6 with recover 0.3
    // ends at 0.9, and a recipe of 1.2 s then stays at rest for the remainder. With no hits both
    // keys are "rest" and span the whole clip.
    const float end = keys.back().first + recipe.recover;
    clip.duration = std::max(clip.duration, end);
    keys.emplace_back(times.empty() ? clip.duration : end, "rest");
  }
  // Every bone any of the clip's poses moves gets a track; a pose that leaves a bone out holds it
  // at rest.
  std::set<std::string, std::less<>> moved;
  for (const auto& [time, pose] : keys) {
    const auto found = role.poses.find(pose);
    if (found == role.poses.end()) continue;  // "rest" needs no entry
    for (const auto& [bone, channel] : found->second) moved.insert(bone);
  }
  for (const std::string& bone : moved) {
    const int index = rig.FindBone(bone);
    if (index < 0) continue;  // the nexus has no weapon or wings
    BoneTrack track;
    track.bone = index;
    for (const auto& [time, pose] : keys) {
      // Starts as zero offsets and scale 1, so a pose that is unknown or lacks this bone still
      // writes a rest key. Each track thus has one key for every key of the clip.
      Channel channel;
      if (const auto found = role.poses.find(pose); found != role.poses.end()) {
        if (const auto c = found->second.find(bone); c != found->second.end()) channel = c->second;
      }
      track.keys.push_back({time, channel.x, channel.y, channel.rotation, channel.scaleX, channel.scaleY});
    }
    clip.tracks.push_back(std::move(track));
  }
  return clip;
}

std::shared_ptr<const RigData> RigLibrary::Build(std::string_view key, const RigSpec& spec) const {
  const RoleRecipe& role = RoleFor(spec.role);
  auto rig = std::make_shared<RigData>();
  rig->key = std::string(key);
  const CharacterLook look = CharacterLook::For(key, spec.role, spec.air);
  const CharacterRole r = spec.role;
  const auto offset = [r](CharacterPart part) { return CharacterArt::RestOffset(r, part); };
  // Returns the new bone's index for use as a parent. Parents must be added before their children,
  // because Skeleton::Pose computes transforms in list order.
  const auto bone = [&](const char* name, int parent, Vector2 at) {
    rig->bones.push_back({name, parent, at.x, at.y});
    return static_cast<int>(rig->bones.size()) - 1;
  };
  const int root = bone("root", -1, {});
  const int body = bone("body", root, offset(CharacterPart::Body));
  // The nexus head hangs on the root, so movement of its body does not carry it along.
  const int head = bone("head", r == CharacterRole::Nexus ? root : body, offset(CharacterPart::Head));
  // A bone with no slot: it draws nothing and serves as a named position that moves with the body.
  const int damage = bone("damage", body, r == CharacterRole::Nexus ? Vector2{0.0f, 5.0f} : Vector2{0.3f, 1.8f});
  (void)damage;
  const std::string& name = rig->key;
  // Slots draw in the order they are added, so shadow and ring lie behind the figure, wings behind
  // the body and the weapon in front.
  rig->slots.push_back({"shadow", root, PartSprite(name, look, CharacterPart::Shadow, "shadow")});
  // Starts clear, which makes Skeleton::Quads skip it until SetSlotColor gives it a visible
  // colour.
  rig->slots.push_back({"ring", root, PartSprite(name, look, CharacterPart::Ring, "ring"), Color::clear});
  if (r != CharacterRole::Nexus) {
    const int wings = bone("wings", body, offset(CharacterPart::Wings));
    const int weapon = bone("weapon", body, offset(CharacterPart::Weapon));
    // A ground character keeps the slot with no sprite, so lookups by name still succeed.
    rig->slots.push_back({"wings", wings, spec.air ? PartSprite(name, look, CharacterPart::Wings, "wings") : nullptr});
    rig->slots.push_back({"body", body, PartSprite(name, look, CharacterPart::Body, "body")});
    rig->slots.push_back({"head", head, PartSprite(name, look, CharacterPart::Head, "head")});
    rig->slots.push_back({"weapon", weapon, PartSprite(name, look, CharacterPart::Weapon, "weapon")});
  } else {
    rig->slots.push_back({"body", body, PartSprite(name, look, CharacterPart::Body, "body")});
    rig->slots.push_back({"head", head, PartSprite(name, look, CharacterPart::Head, "head")});
  }
  rig->height = CharacterArt::Height(r);
  rig->width = r == CharacterRole::Nexus ? 8.4f : 8.0f;
  for (const auto& [clipName, recipe] : role.clips) {
    // Stays empty for clips outside kHitClips, without a source, or when the source has no entry;
    // BuildClip then uses the recipe's times.
    std::optional<std::vector<float>> hits;
    const bool hitClip = std::find_if(std::begin(kHitClips), std::end(kHitClips),
                                      [&](const char* c) { return clipName == c; }) != std::end(kHitClips);
    if (hitClip && _hitTimes) {
      hits = _hitTimes(key, clipName);
      // A bad time throws out of Build, so Get stores nothing for the key.
      if (hits) CheckTimes(*hits, "rig \"" + name + "\": hit times of \"" + clipName + "\"");
    }
    rig->clips[clipName] = BuildClip(*rig, role, clipName, recipe, hits ? &*hits : nullptr);
  }
  return rig;
}

// Failed lookups are not remembered: an unknown key asks the spec source again on each call.
std::shared_ptr<const RigData> RigLibrary::Get(std::string_view key) {
  if (const auto found = _rigs.find(key); found != _rigs.end()) return found->second;
  if (!_specs) return nullptr;
  const std::optional<RigSpec> spec = _specs(key);
  if (!spec) return nullptr;
  auto rig = Build(key, *spec);
  _rigs.emplace(std::string(key), rig);
  return rig;
}

}  // namespace eng
