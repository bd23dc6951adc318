#include "battle/presentation/BattleGround.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "app/views/AspectUtils.h"
#include "battle/simulation/BattleLayout.h"
#include "foundation/presentation/ViewSettings.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Sprite.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/gfx/Texture.h"

namespace {

// Placeholder art: the colours of the two backdrops.
struct GroundLook {
  eng::Color32 skyTop;
  eng::Color32 skyBottom;
  eng::Color32 field;
  eng::Color32 path;
  eng::Color32 pathEdge;
};
constexpr GroundLook DualLook{{62, 104, 164}, {150, 190, 220}, {88, 140, 78}, {176, 150, 104}, {132, 108, 72}};
constexpr GroundLook OtherLook{{40, 44, 88}, {116, 104, 150}, {92, 96, 110}, {150, 146, 136}, {104, 100, 94}};

constexpr float PixelsPerUnit = 10.0f;
// Wide and tall enough for any window shape the design width allows (19.2 units across).
constexpr int WidthPixels = 240;
constexpr int HeightPixels = 180;
// The field starts this far above the farthest lane; the sky fills the rest.
constexpr float FieldMargin = 1.2f;
constexpr float PathHalfWidth = 0.28f;

eng::Color32 Mix(eng::Color32 a, eng::Color32 b, float t) {
  const auto lerp = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t));
  };
  return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), 255};
}

std::shared_ptr<eng::Sprite> Sprite(const std::string& name, eng::Bitmap bitmap) {
  eng::Sprite::Options options;
  options.pixelsPerUnit = PixelsPerUnit;
  return eng::Sprite::Create(name, eng::Texture::Create(std::move(bitmap)), options);
}

// The world height of each pixel row's centre in a picture centred on `center`.
struct PixelRows {
  float top;
  explicit PixelRows(eng::Vector3 center) : top(center.y + static_cast<float>(HeightPixels) / PixelsPerUnit / 2.0f) {}
  float Y(int row) const { return top - (static_cast<float>(row) + 0.5f) / PixelsPerUnit; }
};

float FarthestLane(const BattleLayout& layout) {
  const float base = layout.nexusLocations[0].y;
  float farthest = base;
  for (float lane : layout.lanes) farthest = std::max(farthest, base + lane);
  return farthest;
}

// The sky over the field, the horizon a little beyond the farthest lane.
std::shared_ptr<eng::Sprite> Backdrop(const std::string& name, const GroundLook& look, const BattleLayout& layout,
                                      eng::Vector3 center) {
  const PixelRows grid(center);
  const float horizon = FarthestLane(layout) + FieldMargin;
  eng::Bitmap bitmap(WidthPixels, HeightPixels, look.field);
  for (int row = 0; row < HeightPixels && grid.Y(row) > horizon; ++row) {
    const eng::Color32 sky = Mix(look.skyBottom, look.skyTop, std::min(1.0f, (grid.Y(row) - horizon) / 6.0f));
    for (int column = 0; column < WidthPixels; ++column) bitmap.SetPixel(column, row, sky);
  }
  return Sprite(name, std::move(bitmap));
}

// A path along each lane, from one nexus to the other less the lane offset: a picture of just the
// band the lanes cover (a drawn clear area costs as much as a drawn coloured one), and where its
// centre lies from the base of the lanes.
struct PathPicture {
  std::shared_ptr<eng::Sprite> sprite;
  eng::Vector3 centre;
};
PathPicture Paths(const std::string& name, const GroundLook& look, const BattleLayout& layout, float laneOffset) {
  constexpr float Resolution = 2.0f * PixelsPerUnit;  // the paths' edges are seen up close
  const auto [lowest, highest] = std::minmax_element(layout.lanes.begin(), layout.lanes.end());
  const float top = *highest + PathHalfWidth;
  const float bottom = *lowest - PathHalfWidth;
  const float left = layout.nexusLocations[0].x + laneOffset;
  const float right = layout.nexusLocations[1].x - laneOffset;
  const int width = std::max(1, static_cast<int>(std::lround((right - left) * Resolution)));
  const int height = std::max(1, static_cast<int>(std::lround((top - bottom) * Resolution)));
  eng::Bitmap bitmap(width, height, {0, 0, 0, 0});
  for (int row = 0; row < height; ++row) {
    const float y = top - (static_cast<float>(row) + 0.5f) / Resolution;
    for (float lane : layout.lanes) {
      const float offset = std::abs(y - lane);
      if (offset > PathHalfWidth) continue;
      const eng::Color32 color = offset > PathHalfWidth * 0.7f ? look.pathEdge : look.path;
      for (int column = 0; column < width; ++column) bitmap.SetPixel(column, row, color);
    }
  }
  eng::Sprite::Options options;
  options.pixelsPerUnit = Resolution;
  return {eng::Sprite::Create(name, eng::Texture::Create(std::move(bitmap)), options),
          {(left + right) / 2.0f, (top + bottom) / 2.0f, 0.0f}};
}

// Under everything else the battle draws.
eng::GameObject& Image(const std::string& name, eng::Transform& parent, std::shared_ptr<eng::Sprite> sprite, int order) {
  eng::GameObject& object = eng::GameObject::Create(name, &parent);
  auto& renderer = object.AddComponent<eng::SpriteRenderer>();
  renderer.SetSprite(std::move(sprite));
  renderer.SetSortingOrder(order);
  return object;
}

// One kind of battle's picture: the backdrop, which follows the screen's shape, and the paths,
// which stay on the lanes.
eng::GameObject& Kind(const std::string& name, eng::Transform& parent, const GroundLook& look, const BattleLayout& layout,
                      float laneOffset, eng::Vector3 center) {
  eng::GameObject& kind = eng::GameObject::Create(name, &parent);
  Image("Backdrop", kind.GetTransform(), Backdrop("BattleGround" + name, look, layout, center), -101);
  const PathPicture paths = Paths("BattleGround" + name + "Paths", look, layout, laneOffset);
  Image("Paths", kind.GetTransform(), paths.sprite, -100).GetTransform().SetLocalPosition(paths.centre);
  return kind;
}

}  // namespace

BattleGround* BattleGround::Instance() { return eng::Object::FindObjectOfType<BattleGround>(true); }

BattleGround& BattleGround::Create(const BattleLayout& layout, float laneOffset,
                                   std::shared_ptr<const ViewSettings> viewSettings) {
  eng::GameObject& object = eng::GameObject::Create("BattleGround");
  object.SetActive(false);
  BattleGround& ground = object.AddComponent<BattleGround>();
  ground.position = {0.0f, layout.nexusLocations[0].y, 0.0f};
  ground.viewSettings = std::move(viewSettings);
  object.GetTransform().SetPosition(ground.position);
  eng::Transform& t = object.GetTransform();
  ground.dualImage = Kind("Dual", t, DualLook, layout, laneOffset, ground.position);
  ground.otherImage = Kind("Other", t, OtherLook, layout, laneOffset, ground.position);
  return ground;
}

void BattleGround::Show(BattleType type) {
  // A taller screen sees more above and below; the backdrop follows the default camera's growth.
  const float rate = viewSettings ? viewSettings->BattleBackgroundAdjustRate() : 0.0f;
  const eng::Vector3 shift(0.0f, AspectUtils::GetOrthographicSizeDiffFromDefault() * rate, 0.0f);
  GetTransform().SetPosition(position);
  GetGameObject().SetActive(true);
  const bool dual = type == BattleType::Dual;
  for (eng::GameObject* kind : {dualImage.Get(), otherImage.Get()}) {
    if (!kind) continue;
    kind->SetActive(kind == (dual ? dualImage.Get() : otherImage.Get()));
    if (eng::Transform* backdrop = kind->GetTransform().Find("Backdrop")) backdrop->SetLocalPosition(shift);
  }
}

void BattleGround::Hide() { GetGameObject().SetActive(false); }
