/*
 * Builds one scene that shows the generated art side by side: a grid of roles and clips on the
 * left, with cards, emotes, icons and effects on the right. Build places everything under one root
 * and freezes the characters and effects at chosen moments. Render sets up its own clock, engine,
 * graphics and UI, calls Build, runs two frames and returns the pixels, which RenderToPng saves.
 * Positions are in world units, and labels are converted to canvas pixels so that they line up
 * with the pictures.
 */
#include "platform/anim/PlaceholderGallery.h"

#include <memory>
#include <string>

#include "platform/anim/RigLibrary.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/OffscreenRenderer.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/placeholder/FxLibrary.h"
#include "platform/gfx/placeholder/ParticleEffect.h"
#include "platform/gfx/placeholder/PlaceholderArt.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISystem.h"

namespace eng {

namespace {

// World units; the camera shows 10.8 units top to bottom, 100 pixels a unit at 1080 lines.
constexpr float kOrthoSize = 5.4f;
// Eight columns of this width run from x -8.1 to -1.24, which keeps the grid clear of the
// right-hand part that starts at 0.6.
constexpr float kCellWidth = 0.98f;
constexpr float kCellHeight = 1.3f;
constexpr float kGridLeft = -8.1f;
constexpr float kGridTop = 4.0f;
constexpr float kCharacterScale = 0.085f;

// The order matters: Build picks out "die" by its index, 6.
constexpr const char* kClips[] = {"stay", "stay1", "move", "attack1", "skill1", "skill2", "die", "rebirth"};
// The order matters here too: the cards use the entry at their tier, so tiers 1 to 4 show
// Assassin, Speeder, Ranger and Tanker.
constexpr CharacterRole kRoles[] = {CharacterRole::Warrior, CharacterRole::Assassin, CharacterRole::Speeder, CharacterRole::Ranger,
                                    CharacterRole::Tanker,  CharacterRole::Artillery, CharacterRole::Nexus};
// Each effect shown at a moment where it is in full play.
constexpr std::pair<const char*, float> kEffects[] = {
    {"Fx/Hit/Melee", 0.06f},     {"Fx/Explosion/Large", 0.12f}, {"Fx/Spawn", 0.2f},   {"Fx/Heal", 0.5f},
    {"Fx/Status/Stun", 0.5f},    {"Fx/Spell/Thunder", 0.5f},    {"Fx/Spell/Tornado", 1.0f}, {"Fx/Spell/WarningLeft", 0.6f},
    {"Fx/Shield", 0.2f},         {"Fx/Revive", 0.3f}};

GameObject& Place(const std::string& name, Transform& parent, Vector3 at, float scale) {
  GameObject& object = GameObject::Create(name, &parent);
  object.GetTransform().SetLocalPosition(at);
  object.GetTransform().SetLocalScale({scale, scale, scale});
  return object;
}

void Picture(const std::string& name, Transform& parent, Bitmap pixels, Vector3 at, float scale) {
  auto& renderer = Place(name, parent, at, scale).AddComponent<SpriteRenderer>();
  renderer.SetSprite(Sprite::Create(name, Texture::Create(std::move(pixels)), Sprite::Options{}));
}

// Canvas pixels of a world point (a 1920 by 1080 reference, 100 pixels a unit, centred).
Vector2 OnCanvas(float x, float y) { return {x * 100.0f, y * 100.0f}; }

// Takes world units, as the pictures do: the "stay" heading at (-8.1, 4.95) lands on canvas point
// (-810, 495).
void Label(Transform& canvas, const std::string& text, float x, float y, float width = 140.0f) {
  Text& label = UIBuilder::CreateText("Label", canvas, OnCanvas(x, y), {width, 30.0f}, text, 20.0f);
  label.SetAlignment(TextAnchor::MiddleCenter);
  label.SetOutlineWidth(2);
}

}  // namespace

GameObject& PlaceholderGallery::Build() {
  GameObject& root = GameObject::Create("PlaceholderGallery");
  Transform& world = root.GetTransform();

  GameObject& eye = GameObject::Create("GalleryCamera", &world);
  eye.SetTag("MainCamera");
  // Set back from the pictures, which are all placed at z 0.
  eye.GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
  Camera& camera = eye.AddComponent<Camera>();
  camera.SetOrthographicSize(kOrthoSize);
  camera.SetBackgroundColor(Color(0.13f, 0.14f, 0.19f, 1.0f));

  Canvas& canvas = UIBuilder::CreateCanvas("GalleryLabels");
  // Hung below the root so that the returned object holds the labels as well as the pictures.
  canvas.GetTransform().SetParent(&world, false);
  Transform& labels = canvas.GetTransform();

  // Every role playing every clip, each frozen at a telling moment of it.
  RigLibrary& rigs = RigLibrary::Instance();
  for (std::size_t c = 0; c < std::size(kClips); ++c) {
    Label(labels, kClips[c], kGridLeft + kCellWidth * static_cast<float>(c), kGridTop + 0.95f);
  }
  for (std::size_t r = 0; r < std::size(kRoles); ++r) {
    const CharacterRole role = kRoles[r];
    const std::string name(CharacterArt::RoleName(role));
    // One rig is built per role and shared by the eight skeletons of its row.
    const auto rig = rigs.Build("Gallery" + name, {role, role == CharacterRole::Speeder});
    const float y = kGridTop - kCellHeight * static_cast<float>(r) - 0.55f;
    Label(labels, name, kGridLeft - 0.85f, y + 0.5f, 120.0f);
    for (std::size_t c = 0; c < std::size(kClips); ++c) {
      GameObject& object = Place(name + "/" + kClips[c], world, {kGridLeft + kCellWidth * static_cast<float>(c), y, 0.0f},
                                 role == CharacterRole::Nexus ? kCharacterScale * 0.8f : kCharacterScale);
      auto& skeleton = object.AddComponent<SkeletonAnimation>();
      // Must come before GetSkeleton, whose result is dereferenced right after.
      skeleton.Initialize(rig);
      Skeleton& s = *skeleton.GetSkeleton();
      s.SetAnimation(0, kClips[c], true);
      // Every rig must contain every clip in kClips, as the result is dereferenced without a
      // check.
      const AnimationClipData& clip = *rig->FindClip(kClips[c]);
      const std::vector<float> hits = rig->EventTimes(kClips[c], "hit");
      // The first "hit" event is the preferred moment. Without one, a clip is held at 55 percent
      // of its length, so a 1 second clip stops at 0.55, and "die" at 99 percent, just short of
      // its end.
      s.SetTrackTime(0, !hits.empty() ? hits.front() : clip.duration * (c == 6 ? 0.99f : 0.55f));
      s.SetTimeScale(0.0f);  // held, so the picture shows that moment
      // The two ring colors alternate like a checkerboard: red where row plus column is even, blue
      // elsewhere.
      s.SetSlotColor("ring", (r + c) % 2 == 0 ? Color(1.0f, 0.3f, 0.3f, 0.9f) : Color(0.3f, 0.5f, 1.0f, 0.9f));
      s.Pose();
    }
  }

  // Cards of every tier, one per role, and a spell.
  const float right = 0.6f;
  Label(labels, "cards", right + 0.2f, 5.05f);
  // The tier is also the index into kRoles, so raising the limit needs enough entries there. The
  // cards stand 1.45 apart, at x 0.6, 2.05, 3.5 and 4.95.
  for (int tier = 1; tier <= 4; ++tier) {
    const CardArtSpec spec{"tier_" + std::to_string(tier), tier, kRoles[tier], tier == 2, 0, tier + 1};
    Picture("card" + std::to_string(tier), world, PlaceholderArt::Card(spec), {right + 1.45f * static_cast<float>(tier - 1), 3.9f, 0.0f},
            0.65f);
  }
  // The two spells continue the row at the same spacing, at x 6.4 and 7.85.
  Picture("spell", world, PlaceholderArt::Card({"meteor_storm", 3, CharacterRole::Warrior, false, 1, 4}), {right + 5.8f, 3.9f, 0.0f},
          0.65f);
  Picture("spell2", world, PlaceholderArt::Card({"thunder", 4, CharacterRole::Warrior, false, 2, 5}), {right + 7.25f, 3.9f, 0.0f},
          0.65f);

  // The emote faces.
  Label(labels, "emotes", right + 0.2f, 2.55f);
  for (int e = 0; e < PlaceholderArt::kEmoteExpressions; ++e) {
    // Adding whole multiples of kEmoteExpressions leaves the remainder at e, so each expression
    // appears once while the multiple cycles through 0 to 3.
    Picture("emote" + std::to_string(e), world, PlaceholderArt::Emote(e + PlaceholderArt::kEmoteExpressions * (e % 4)),
            {right + 0.9f * static_cast<float>(e % 6), 1.8f - 0.9f * static_cast<float>(e / 6), 0.0f}, 0.6f);
  }
  const char* icons[] = {"gold", "crystal", "coin", "trophy"};
  for (int i = 0; i < 4; ++i) {
    // A two by two block from x 6.2, right of the last emote column at 5.1.
    Picture(std::string("icon/") + icons[i], world, PlaceholderArt::ResourceIcon(icons[i]), {right + 5.6f + 0.9f * static_cast<float>(i % 2), 1.8f - 0.9f * static_cast<float>(i / 2), 0.0f}, 0.7f);
  }

  // Effect presets, in two rows.
  Label(labels, "effects", right + 0.2f, -0.6f);
  const FxLibrary& fx = FxLibrary::Instance();
  for (std::size_t i = 0; i < std::size(kEffects); ++i) {
    const auto& [name, moment] = kEffects[i];
    // Five to a row: effect 7 goes to column 2 of row 1, at (4.4, -4.0).
    const float x = right + 0.4f + 1.7f * static_cast<float>(i % 5);
    const float y = -1.9f - 2.1f * static_cast<float>(i / 5);
    auto& effect = Place(name, world, {x, y, 0.0f}, 0.8f).AddComponent<ParticleEffect>();
    // The preset goes in first, since Simulate then brings that effect to its moment.
    effect.SetPreset(fx.Find(name));
    effect.Simulate(moment);
    // Skips the "Fx/" prefix that every entry in kEffects has, so the label reads "Hit/Melee".
    Label(labels, name + 3, x, y - 0.85f, 200.0f);
  }
  return root;
}

Bitmap PlaceholderGallery::Render(int width, int height) {
  // Time moves only through Advance below, so the picture doesn't depend on how long rendering
  // takes.
  ManualClock clock;
  ScopedClock installed(clock);
  Engine engine;
  Graphics graphics(std::make_unique<OffscreenRenderer>(width, height));
  UISystem ui;
  // Called only once the clock, engine, graphics and UI exist, because the objects it creates are
  // meant to run on them.
  Build();
  // A couple of frames lay out the labels; the rigs hold their poses and the effects their moments.
  for (int frame = 0; frame < 2; ++frame) {
    clock.Advance(1.0 / 64.0);
    engine.Frame();
  }
  // The pixels are read while the local graphics object still exists; it is destroyed on return.
  return graphics.Output().ReadPixels();
}

void PlaceholderGallery::RenderToPng(const std::string& path, int width, int height) { Render(width, height).SavePng(path); }

}  // namespace eng
