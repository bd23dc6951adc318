#include "app/views/ViewBackgrounds.h"

#include <memory>

#include "app/ui/Palette.h"
#include "app/widgets/UIBackground.h"
#include "foundation/ViewType.h"
#include "platform/engine/GameObject.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/placeholder/Painter.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UIBuilder.h"

namespace {

struct Look {
  ViewType view;
  const char* name;
  eng::Color ground;
  eng::Color figure;
};

constexpr Look Looks[] = {
    {ViewType::Card, "CardBackground", Palette::CardsGround, Palette::CardsFigure},
    {ViewType::LootBox, "LootBoxBackground", Palette::BoxesGround, Palette::BoxesFigure},
    {ViewType::Shop, "ShopBackground", Palette::ShopGround, Palette::ShopFigure},
    {ViewType::Rank, "RankBackground", Palette::RanksGround, Palette::RanksFigure},
};

constexpr int TilePixels = 96;
// Tiles across the square's side (the screen's diagonal): about a sixth of the screen's height each.
constexpr float TilesPerSide = 12.0f;
// Texture offset per second: a slow drift up and to the right.
const eng::Vector2 Drift{0.03f, 0.015f};

// A diamond with a dot inside, clear of the tile's rim: neighbouring tiles meet on the plain ground,
// so no seam shows however the texture is sampled.
std::shared_ptr<eng::Texture> Tile(const Look& look) {
  eng::Bitmap pixels(TilePixels, TilePixels, look.ground.ToColor32());
  eng::Painter painter(pixels);
  constexpr float centre = TilePixels * 0.5f;
  constexpr float reach = TilePixels * 0.36f;
  const eng::Vector2 diamond[] = {{centre, centre - reach}, {centre + reach, centre}, {centre, centre + reach}, {centre - reach, centre}};
  painter.Polygon(diamond, look.figure);
  painter.Circle({centre, centre}, TilePixels * 0.1f, look.ground);
  return eng::Texture::Create(std::move(pixels));
}

}  // namespace

void ViewBackgrounds::Build() {
  // Over the world, under the views.
  eng::Canvas& canvas = eng::UIBuilder::CreateCanvas("ViewBackgrounds", eng::CanvasOrder::Views - 1);
  eng::RectTransform* screen = canvas.GetGameObject().GetComponent<eng::RectTransform>();
  for (const Look& look : Looks) {
    eng::RectTransform& rect = eng::UIBuilder::CreateRect(look.name, canvas.GetTransform());
    eng::GameObject& object = rect.GetGameObject();
    auto& image = object.AddComponent<eng::RawImage>();
    image.SetTexture(Tile(look));
    image.SetRaycastTarget(false);  // a picture: the view's blank space takes no taps
    // The background hides itself when it wakes, so it must know its view, tiles and frame first.
    object.SetActive(false);
    auto& background = object.AddComponent<UIBackground>();
    background.view = look.view;
    background.repeatCount = {TilesPerSide, TilesPerSide};
    background.scroll = Drift;
    background.SetParentRect(screen);
    object.SetActive(true);
  }
}
