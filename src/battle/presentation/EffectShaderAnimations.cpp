/*
 * Reads the built-in shader descriptions and registers, for each one, a template that builds an
 * animated effect. Parse turns the text into entries, each with one material and its animation
 * configs. Install then pairs an entry with the effect preset of the same name and registers a
 * builder that puts the components together. Bad values end in an exception whose message names
 * the member at fault, and the Install that reads the file adds the file's path.
 */
#include "battle/presentation/EffectShaderAnimations.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "battle/presentation/EffectMaterials.h"
#include "battle/presentation/EffectShaderLook.h"
#include "platform/core/AppPaths.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/gfx/placeholder/FxLibrary.h"
#include "platform/gfx/placeholder/ParticleEffect.h"

namespace {

using Self = AnimatedEffectShaderParameter;

// The names the file may use for a config's type. A parameter missing from this table is rejected
// when the file is read, so a new enum value needs an entry here. The map is built on the first
// call and shared afterwards.
const std::map<std::string, Self::ParameterType, std::less<>>& ParameterNames() {
  using P = Self::ParameterType;
  static const std::map<std::string, P, std::less<>> names = {
      {"MainUVTileX", P::MainUVTileX},       {"MainUVTileY", P::MainUVTileY},
      {"MainUVOffsetX", P::MainUVOffsetX},   {"MainUVOffsetY", P::MainUVOffsetY},
      {"MultiplyPower", P::MultiplyPower},   {"MultiplyUVTileX", P::MultiplyUVTileX},
      {"MultiplyUVTileY", P::MultiplyUVTileY}, {"MultiplyUVOffsetX", P::MultiplyUVOffsetX},
      {"MultiplyUVOffsetY", P::MultiplyUVOffsetY}, {"AdditionPower", P::AdditionPower},
      {"AdditionUVTileX", P::AdditionUVTileX}, {"AdditionUVTileY", P::AdditionUVTileY},
      {"AdditionUVOffsetX", P::AdditionUVOffsetX}, {"AdditionUVOffsetY", P::AdditionUVOffsetY},
      {"RimColor", P::RimColor},             {"RimPower", P::RimPower},
      {"RimOffset", P::RimOffset},           {"DissolveColor", P::DissolveColor},
      {"DissolvePower", P::DissolvePower},   {"DissolveUVTileX", P::DissolveUVTileX},
      {"DissolveUVTileY", P::DissolveUVTileY}, {"DissolveUVOffsetX", P::DissolveUVOffsetX},
      {"DissolveUVOffsetY", P::DissolveUVOffsetY}, {"DissolveThickness", P::DissolveThickness},
  };
  return names;
}

// Turns a name into its enum value. The where text becomes the start of the message, so a bad loop
// in the first config of "Glow" is reported as Glow.configs[0].loop.
template <class T>
T Named(const std::map<std::string, T, std::less<>>& names, const std::string& name, const std::string& where) {
  const auto found = names.find(name);
  if (found == names.end()) throw std::runtime_error(where + ": unknown \"" + name + "\"");
  return found->second;
}

eng::Color ColorOf(const nlohmann::json& value, const std::string& where) {
  // A value that is not a string takes the same path as a string that does not parse, so both get
  // the message below.
  const std::optional<eng::Color> color = value.is_string() ? eng::Color::ParseHtml(value.get<std::string>()) : std::nullopt;
  if (!color) throw std::runtime_error(where + ": not a colour \"#RRGGBB(AA)\"");
  return *color;
}

// Straight lines between the keys: each key's slopes point at its neighbours.
FloatCurve CurveOf(const nlohmann::json& keys, const std::string& where) {
  if (!keys.is_array()) throw std::runtime_error(where + ": a list of [time, value] keys");
  std::vector<Keyframe> frames;
  for (const nlohmann::json& key : keys) {
    if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number()) {
      throw std::runtime_error(where + ": a key is [time, value]");
    }
    // Slopes start at 0 and are filled in below. The first key's incoming and the last key's
    // outgoing slope have no neighbour and stay 0.
    frames.push_back({key[0].get<float>(), key[1].get<float>(), 0.0f, 0.0f});
  }
  // For the keys [0, 0], [0.5, 1], [1, 0] the slopes are 1 / 0.5 = 2 and -1 / 0.5 = -2, so the
  // middle key comes in at 2 and leaves at -2. Writing the bound as i + 1 keeps an empty list from
  // wrapping around below 0.
  for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
    const float span = frames[i + 1].time - frames[i].time;
    // Equal times would divide by zero below, and falling ones would put the keys out of order.
    if (span <= 0.0f) throw std::runtime_error(where + ": key times must rise");
    const float slope = (frames[i + 1].value - frames[i].value) / span;
    frames[i].outTangent = slope;
    frames[i + 1].inTangent = slope;
  }
  return FloatCurve(std::move(frames));
}

// Builds one animation config, filling in defaults for members left out: no delay, a duration of
// 1, played once and reset on enable. A member of the wrong type makes the JSON library throw.
Self::Config ConfigOf(const nlohmann::json& json, const std::string& where) {
  static const std::map<std::string, Self::LoopType, std::less<>> loops = {
      {"Once", Self::LoopType::Once}, {"Repeat", Self::LoopType::Repeat}, {"PingPong", Self::LoopType::PingPong}};
  static const std::map<std::string, Self::ResetType, std::less<>> resets = {
      {"NoReset", Self::ResetType::NoReset}, {"OnEnable", Self::ResetType::OnEnable}};
  Self::Config config;
  // The type is the one required member; without it this lookup throws.
  config.type = Named(ParameterNames(), json.value("type", std::string()), where + ".type");
  config.startDelay = json.value("startDelay", 0.0f);
  config.duration = json.value("duration", 1.0f);
  config.loopType = Named(loops, json.value("loop", std::string("Once")), where + ".loop");
  config.resetType = Named(resets, json.value("reset", std::string("OnEnable")), where + ".reset");
  const auto curve = json.find("curve");
  // A missing curve is treated as an empty list and gives a curve without keys, which suits a
  // config that animates a colour.
  config.floatCurve = CurveOf(curve == json.end() ? nlohmann::json::array() : *curve, where + ".curve");
  // A colour left out keeps the default of Config.
  if (json.contains("startColor")) config.startColor = ColorOf(json["startColor"], where + ".startColor");
  if (json.contains("endColor")) config.endColor = ColorOf(json["endColor"], where + ".endColor");
  return config;
}

}  // namespace

// Members of an object of `body`, none when it lacks the member.
static const nlohmann::json& Member(const nlohmann::json& body, const char* name) {
  // Static, because a reference to it is returned. Iterating the empty object does nothing, so
  // callers need no check for a missing member.
  static const nlohmann::json none = nlohmann::json::object();
  const auto found = body.find(name);
  return found == body.end() ? none : *found;
}

std::vector<EffectShaderAnimations::Entry> EffectShaderAnimations::Parse(std::string_view text) {
  const nlohmann::json json = nlohmann::json::parse(text);
  // This member is required: at() throws when it is missing, unlike the optional ones read through
  // Member.
  const nlohmann::json& templates = json.at("templates");
  std::vector<Entry> entries;
  // The JSON library keeps an object's members sorted by name, so the entries come out in that
  // order and not in the file's.
  for (auto it = templates.begin(); it != templates.end(); ++it) {
    const std::string& name = it.key();
    const nlohmann::json& body = it.value();
    Entry entry;
    entry.name = name;
    auto material = std::make_shared<EffectMaterial>();
    const nlohmann::json& floats = Member(body, "floats");
    for (auto value = floats.begin(); value != floats.end(); ++value) {
      // Checked here so that the message names the template and the property, which the library's
      // own type error would not.
      if (!value->is_number()) throw std::runtime_error(name + ".floats." + value.key() + ": not a number");
      material->SetFloat(value.key(), value->get<float>());
    }
    const nlohmann::json& colors = Member(body, "colors");
    for (auto value = colors.begin(); value != colors.end(); ++value) {
      material->SetColor(value.key(), ColorOf(*value, name + ".colors." + value.key()));
    }
    entry.material = std::move(material);
    const nlohmann::json& configs = Member(body, "configs");
    // A missing list arrives as an empty object, so the array test makes it count as no configs.
    for (std::size_t i = 0; configs.is_array() && i < configs.size(); ++i) {
      entry.configs.push_back(ConfigOf(configs[i], name + ".configs[" + std::to_string(i) + "]"));
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

void EffectShaderAnimations::Install() {
  const auto path = eng::AppPaths::BuiltInDataRoot() / "fx" / "shaders.json";
  std::ifstream file(path);
  // A missing file is an error and not an empty set of effects.
  if (!file) throw std::runtime_error("cannot read " + path.string());
  std::stringstream text;
  text << file.rdbuf();
  // Covers parsing and registering alike, so errors of the JSON library also get the path of the
  // file.
  try {
    Install(Parse(text.str()));
  } catch (const std::exception& error) {
    throw std::runtime_error(path.string() + ": " + error.what());
  }
}

// Registers the entries one by one and stops at the first that fails; those before it stay
// registered.
void EffectShaderAnimations::Install(const std::vector<Entry>& entries) {
  for (const Entry& entry : entries) {
    std::shared_ptr<const eng::FxPreset> preset = eng::FxLibrary::Instance().Find(entry.name);
    // The name must belong to a known preset that is not meant for the UI, since the template
    // built here is an effect in the world.
    if (!preset || preset->ui) throw std::runtime_error(entry.name + ": no effect in the world of that name");
    // Registered by name, so it wins over the plain effects the prefix serves, cached ones too.
    eng::Resources::Register<eng::Template>(entry.name, std::make_shared<eng::Template>(entry.name, [preset, entry](eng::GameObject& root) {
      // The builder may run long after the list of entries is gone, so it holds the preset and the
      // entry by copy. The copied entry still points to the same material, which is therefore
      // shared by the objects built from this template.
      auto& effect = root.AddComponent<eng::ParticleEffect>();
      effect.SetSortingLayerName("Effect");
      effect.SetPreset(preset);
      // The materials first: the animation copies them when it wakes.
      root.AddComponent<EffectMaterials>().sharedMaterials = {entry.material};
      // Each object gets its own copy of the configs.
      root.AddComponent<AnimatedEffectShaderParameter>().configs = entry.configs;
      root.AddComponent<EffectShaderLook>();
    }));
  }
}
