/*
 * Turns effect JSON into presets and draws the white pictures that particles are made of. Load
 * reads the text and hands it to Parse, which sends each emitter through the small field readers
 * and replaces the stored presets only once the whole document has passed. The readers throw
 * FxError with the bare fault, and Parse adds the source, effect and emitter to it. Presets go out
 * as shared pointers to const, so one that a caller holds outlives a later Parse. The shape
 * textures do not depend on the presets and sit in a cache of their own.
 */
#include "platform/gfx/placeholder/FxLibrary.h"

#include <array>
#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/AppPaths.h"
#include "platform/core/FileIO.h"
#include "platform/gfx/placeholder/Painter.h"

namespace eng {

namespace {

using nlohmann::json;

// Side of a shape picture in pixels. Bolt, Mark and Arrow mix absolute coordinates with this size,
// so changing it means redrawing them.
constexpr int kShapeSize = 64;
// The names accepted for "shape". The length of this table also sizes the cache in ShapeTexture,
// which is indexed by enum value, so a new FxShape needs an entry here.
constexpr std::pair<const char*, FxShape> kShapes[] = {
    {"burst", FxShape::Burst}, {"ring", FxShape::Ring},   {"spark", FxShape::Spark}, {"bolt", FxShape::Bolt},
    {"orb", FxShape::Orb},     {"trail", FxShape::Trail}, {"mark", FxShape::Mark},   {"smoke", FxShape::Smoke},
    {"glow", FxShape::Glow},   {"star", FxShape::Star},   {"arrow", FxShape::Arrow}, {"bubble", FxShape::Bubble}};

class FxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The fallback covers a missing key only; a present value of the wrong type, null included,
// throws. The finite check catches numbers that JSON can write but a float cannot hold, such as
// 1e39.
float Number(const json& o, const char* key, float fallback) {
  const auto found = o.find(key);
  if (found == o.end()) return fallback;
  if (!found->is_number() || !std::isfinite(found->get<float>())) throw FxError(std::string("\"") + key + "\" is not a number");
  return found->get<float>();
}

// A single number fills both ends, so "speed": 3 gives {3, 3}. Order is left to the caller,
// because size runs from birth to death and may shrink.
Vector2 Pair(const json& o, const char* key, Vector2 fallback) {
  const auto found = o.find(key);
  if (found == o.end()) return fallback;
  if (found->is_number()) return {found->get<float>(), found->get<float>()};
  if (!found->is_array() || found->size() != 2 || !(*found)[0].is_number() || !(*found)[1].is_number()) {
    throw FxError(std::string("\"") + key + "\" is not a number or [least, most]");
  }
  return {(*found)[0].get<float>(), (*found)[1].get<float>()};
}

// A string that does not parse and an array of the wrong length both fall through to the throw at
// the end. Three numbers leave alpha at 1, so [1, 0.5, 0] becomes (1, 0.5, 0, 1).
Color ColorOf(const json& o, const char* key, Color fallback) {
  const auto found = o.find(key);
  if (found == o.end()) return fallback;
  if (found->is_string()) {
    if (const auto c = Color::ParseHtml(found->get<std::string>())) return *c;
  } else if (found->is_array() && (found->size() == 3 || found->size() == 4)) {
    std::array<float, 4> v{0, 0, 0, 1};
    for (std::size_t i = 0; i < found->size(); ++i) {
      if (!(*found)[i].is_number()) throw FxError(std::string("\"") + key + "\" is not a colour");
      v[i] = (*found)[i].get<float>();
    }
    return {v[0], v[1], v[2], v[3]};
  }
  throw FxError(std::string("\"") + key + "\" is not a colour");
}

// Begins with FxEmitter's own defaults and passes most of them back as fallbacks, so an absent
// field keeps its default.
FxEmitter ParseEmitter(const json& e) {
  if (!e.is_object()) throw FxError("not an object");
  FxEmitter emitter;
  const std::string shape = e.value("shape", std::string("glow"));
  bool known = false;
  for (const auto& [name, value] : kShapes) {
    if (shape == name) {
      emitter.shape = value;
      known = true;
    }
  }
  if (!known) throw FxError("unknown shape \"" + shape + "\"");
  emitter.count = static_cast<int>(Number(e, "count", 0.0f));
  emitter.rate = Number(e, "rate", 0.0f);
  if (emitter.count < 0 || emitter.count > 500 || emitter.rate < 0.0f || emitter.rate > 500.0f) {
    throw FxError("\"count\" and \"rate\" must be in 0..500");
  }
  emitter.delay = std::max(0.0f, Number(e, "delay", 0.0f));
  emitter.lifetime = Pair(e, "lifetime", emitter.lifetime);
  // A single number passes as both ends, while [0.8, 0.4] is refused.
  if (emitter.lifetime.x <= 0.0f || emitter.lifetime.y < emitter.lifetime.x) throw FxError("\"lifetime\" must be above 0, least first");
  emitter.speed = Pair(e, "speed", emitter.speed);
  emitter.angle = Pair(e, "angle", emitter.angle);
  emitter.size = Pair(e, "size", emitter.size);
  emitter.startColor = ColorOf(e, "startColor", emitter.startColor);
  // Must follow startColor, whose clear version is the fallback here: a red emitter without an
  // endColor fades to transparent red, not towards white.
  emitter.endColor = ColorOf(e, "endColor", emitter.startColor.WithAlpha(0.0f));
  emitter.radius = Number(e, "radius", 0.0f);
  // One number shifts the emitter equally in x and y; z stays 0.
  const Vector2 offset = Pair(e, "offset", {0.0f, 0.0f});
  emitter.offset = {offset.x, offset.y, 0.0f};
  emitter.gravity = Number(e, "gravity", 0.0f);
  emitter.rotation = Pair(e, "rotation", emitter.rotation);
  emitter.spin = Number(e, "spin", 0.0f);
  emitter.orbit = Number(e, "orbit", 0.0f);
  emitter.alignToVelocity = e.value("align", false);
  emitter.world = e.value("world", false);
  const std::string blend = e.value("blend", std::string("additive"));
  if (blend == "additive") {
    emitter.blend = BlendMode::Additive;
  } else if (blend == "alpha") {
    emitter.blend = BlendMode::Alpha;
  } else {
    throw FxError("unknown blend \"" + blend + "\"");
  }
  return emitter;
}

Bitmap DrawShape(FxShape shape) {
  Bitmap b(kShapeSize, kShapeSize);
  Painter p(b);
  const float c = kShapeSize * 0.5f;
  const Vector2 centre{c, c};
  const Color white = Color::white;
  switch (shape) {
    case FxShape::Burst:
      // Spokes stand 45 degrees apart (0.785398 rad). The even ones lie on the axes and are the
      // thicker.
      for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 0.785398f;
        p.Capsule(centre, {c + std::cos(a) * c * 0.9f, c + std::sin(a) * c * 0.9f}, i % 2 == 0 ? 6.0f : 3.5f, white);
      }
      p.Glow(centre, c * 0.6f, white);
      break;
    case FxShape::Ring: p.Ring(centre, c * 0.8f, c * 0.18f, white); break;
    case FxShape::Spark:
      p.Capsule({c, 4}, {c, kShapeSize - 4.0f}, 4.0f, white);
      p.Capsule({4, c}, {kShapeSize - 4.0f, c}, 4.0f, white);
      p.Glow(centre, c * 0.5f, white);
      break;
    case FxShape::Bolt: {
      const Vector2 zigzag[] = {{4, c}, {20, c - 10}, {32, c + 8}, {46, c - 8}, {60, c}};
      // The round ends of neighbouring capsules overlap at each corner, so the zigzag has no gaps.
      for (int i = 0; i < 4; ++i) p.Capsule(zigzag[i], zigzag[i + 1], 4.0f, white);
      break;
    }
    case FxShape::Orb:
      p.Glow(centre, c, white);
      p.Circle(centre, c * 0.45f, Paint::Radial(white, white.WithAlpha(0.6f), centre, c * 0.45f));
      break;
    case FxShape::Trail:
      // Clear at the left and full at the right, so the picture heads along +x, which is angle 0
      // for an emitter.
      p.Capsule({4, c}, {kShapeSize - 4.0f, c}, c * 0.5f, Paint::Linear(white.WithAlpha(0.0f), white, {4, c}, {kShapeSize - 4.0f, c}));
      break;
    case FxShape::Mark:
      p.Ring(centre, c * 0.75f, 5.0f, white);
      p.Capsule({c, 6}, {c, 22}, 4.0f, white);
      p.Capsule({c, kShapeSize - 22.0f}, {c, kShapeSize - 6.0f}, 4.0f, white);
      p.Capsule({6, c}, {22, c}, 4.0f, white);
      p.Capsule({kShapeSize - 22.0f, c}, {kShapeSize - 6.0f, c}, 4.0f, white);
      break;
    case FxShape::Smoke:
      // The puffs build up where they overlap: two layers of 0.55 give 0.55 + 0.55 * 0.45, about
      // 0.80.
      p.Circle({c - 8, c + 4}, c * 0.45f, white.WithAlpha(0.55f));
      p.Circle({c + 9, c + 2}, c * 0.4f, white.WithAlpha(0.55f));
      p.Circle({c, c - 8}, c * 0.45f, white.WithAlpha(0.55f));
      break;
    case FxShape::Glow: p.Glow(centre, c, white); break;
    case FxShape::Star: {
      std::vector<Vector2> points;
      for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting straight up because y grows downwards. Even points
        // are the tips, odd ones the notches between them.
        const float a = -1.5708f + static_cast<float>(i) * 0.628319f;
        const float r = i % 2 == 0 ? c * 0.95f : c * 0.42f;
        points.push_back({c + std::cos(a) * r, c + std::sin(a) * r});
      }
      p.Polygon(points, white);
      break;
    }
    case FxShape::Arrow: {
      // The outline runs from the tip round the head and shaft. The arrow points up in the bitmap,
      // unlike Trail, which points right.
      const Vector2 arrow[] = {{c, 4}, {kShapeSize - 8.0f, c}, {c + 8, c}, {c + 8, kShapeSize - 4.0f}, {c - 8, kShapeSize - 4.0f}, {c - 8, c}, {8, c}};
      p.Polygon(arrow, white);
      break;
    }
    case FxShape::Bubble:
      p.Circle(centre, c * 0.9f, white.WithAlpha(0.18f));
      p.Ring(centre, c * 0.86f, 3.0f, white.WithAlpha(0.8f));
      p.Circle({c - 12, c - 12}, 6.0f, white.WithAlpha(0.9f));
      break;
  }
  return b;
}

}  // namespace

// The first call loads the file and concurrent callers wait for it. If Load throws, the exception
// reaches the caller and the flag stays unset, so the next call tries again.
FxLibrary& FxLibrary::Instance() {
  static FxLibrary library;
  static std::once_flag loaded;
  std::call_once(loaded, [] { library.Load((AppPaths::BuiltInDataRoot() / "fx" / "effects.json").string()); });
  return library;
}

void FxLibrary::Load(const std::string& path) {
  const std::optional<std::string> text = FileIO::ReadText(path);
  if (!text) throw std::runtime_error(path + ": cannot be read");
  Parse(*text, path);
}

// All or nothing: any fault throws before _presets is touched, and the earlier presets stay in
// use.
void FxLibrary::Parse(std::string_view text, std::string_view source) {
  const std::string where(source);
  json document;
  try {
    document = json::parse(text);
  } catch (const json::parse_error& error) {
    throw std::runtime_error(where + ": not valid JSON: " + error.what());
  }
  const auto effects = document.is_object() ? document.find("effects") : document.end();
  // The object test comes first so that a document such as [] or 3 is refused before the iterator
  // is dereferenced.
  if (!document.is_object() || effects == document.end() || !effects->is_object()) {
    throw std::runtime_error(where + ": needs an \"effects\" object");
  }
  std::map<std::string, std::shared_ptr<const FxPreset>, std::less<>> presets;
  for (const auto& [name, entry] : effects->items()) {
    // Declared outside the try so that the handler can read it. It stays empty for faults of the
    // effect itself; a bad second emitter reads: effect "Fx/Hit": emitter 1: unknown shape "x".
    std::string part;  // which emitter, once inside the list
    try {
      if (!entry.is_object()) throw FxError("not an object");
      auto preset = std::make_shared<FxPreset>();
      preset->name = name;
      preset->duration = Number(entry, "duration", 1.0f);
      if (!(preset->duration > 0.0f) || preset->duration > 60.0f) throw FxError("\"duration\" must be in (0, 60] s");
      preset->loop = entry.value("loop", false);
      preset->ui = entry.value("ui", false);
      const auto emitters = entry.find("emitters");
      if (emitters == entry.end() || !emitters->is_array() || emitters->empty()) throw FxError("needs a list of \"emitters\"");
      for (std::size_t i = 0; i < emitters->size(); ++i) {
        part = "emitter " + std::to_string(i) + ": ";
        preset->emitters.push_back(ParseEmitter((*emitters)[i]));
      }
      presets[name] = std::move(preset);
    } catch (const FxError& error) {
      throw std::runtime_error(where + ": effect \"" + name + "\": " + part + error.what());
    } catch (const json::exception& error) {
      // Fields read through value() report a wrong type this way, for example "loop": 1, where a
      // boolean is needed.
      throw std::runtime_error(where + ": effect \"" + name + "\": " + error.what());
    }
  }
  _presets = std::move(presets);
}

// Null for an unknown name. The map's transparent comparison lets a string_view be looked up
// without building a string.
std::shared_ptr<const FxPreset> FxLibrary::Find(std::string_view name) const {
  const auto found = _presets.find(name);
  return found != _presets.end() ? found->second : nullptr;
}

// The names come out sorted, as the map keeps them.
std::vector<std::string> FxLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, preset] : _presets) names.push_back(name);
  return names;
}

// The returned reference is to a static slot, so it stays valid for the life of the process. A
// slot that is still null is tried again on the next call.
const std::shared_ptr<Texture>& FxLibrary::ShapeTexture(FxShape shape) {
  static std::array<std::shared_ptr<Texture>, std::size(kShapes)> textures;
  auto& texture = textures[static_cast<std::size_t>(shape)];
  if (!texture) texture = Texture::Create(DrawShape(shape));
  return texture;
}

}  // namespace eng
