#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Renderer2D.h"
#include "platform/gfx/Texture.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace eng {

// The pictures particles are made of, drawn in white so that a particle's colour tints them.
enum class FxShape { Burst, Ring, Spark, Bolt, Orb, Trail, Mark, Smoke, Glow, Star, Arrow, Bubble };

// One stream of particles of an effect.
struct FxEmitter {
  FxShape shape = FxShape::Glow;
  int count = 0;             // at the start
  float rate = 0.0f;         // per second while the effect plays
  float delay = 0.0f;        // seconds before the first particle
  Vector2 lifetime{0.5f, 0.5f};  // seconds, least and most
  Vector2 speed{0.0f, 0.0f};     // units per second, least and most
  Vector2 angle{0.0f, 360.0f};   // directions, degrees (0 = right, 90 = up)
  Vector2 size{0.2f, 0.2f};      // at birth and at death, units
  Color startColor = Color::white;
  Color endColor = Color::white.WithAlpha(0.0f);
  float radius = 0.0f;       // particles are born this far from the centre, on a random side
  Vector3 offset;            // of the emitter from the effect
  float gravity = 0.0f;      // units per second², downwards
  Vector2 rotation{0.0f, 0.0f};  // degrees at birth, least and most
  float spin = 0.0f;         // degrees per second
  float orbit = 0.0f;        // degrees per second round the centre (stun stars)
  bool alignToVelocity = false;  // bolts and trails point where they fly
  bool world = false;        // particles stay where they were born while the effect moves on
  BlendMode blend = BlendMode::Additive;
};

// A named effect (the template name it is served under, "Fx/Hit/Melee").
struct FxPreset {
  std::string name;
  float duration = 1.0f;  // seconds the emitters emit; the effect lives until its last particle dies
  bool loop = false;      // emits until stopped (status marks, card frames)
  bool ui = false;        // lives in a UI rectangle: units are the canvas's reference pixels
  std::vector<FxEmitter> emitters;
};

// The effect presets of data/fx/effects.json and the particle pictures.
//
// The file is {"effects": {"<name>": {"duration", "loop", "ui", "emitters": [{...}]}}}; an
// emitter's fields are those of FxEmitter, pairs as [least, most], colours as "#RRGGBB(AA)" or
// [r, g, b, a], "shape" and "blend" ("additive", "alpha") by name.
class FxLibrary {
 public:
  // The process's presets, read from the built-in data on first use.
  static FxLibrary& Instance();

  // Throws std::runtime_error naming the source, the effect, the emitter and the fault.
  void Parse(std::string_view json, std::string_view source);
  void Load(const std::string& path);

  std::shared_ptr<const FxPreset> Find(std::string_view name) const;
  std::vector<std::string> Names() const;

  // A shape's picture, drawn once and shared.
  static const std::shared_ptr<Texture>& ShapeTexture(FxShape shape);

 private:
  std::map<std::string, std::shared_ptr<const FxPreset>, std::less<>> _presets;
};

}  // namespace eng
