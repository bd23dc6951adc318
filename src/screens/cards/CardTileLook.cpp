/*
 * Builds the visible parts of a card tile from code and stores them in the tile's fields, so that
 * the tile can later fill in texts, pictures and states. The vertical layout is derived from both
 * ends: the strip hangs from the top edge, the gauge and the name plate stand on the bottom edge,
 * and the portrait window takes what remains. Parts are created from back to front, with the lock
 * and its text last.
 */
#include "screens/cards/CardTileLook.h"

#include <memory>
#include <string>

#include "app/ui/Palette.h"
#include "app/ui/UIPopupLook.h"
#include "app/widgets/UIIconListItem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UIBuilder.h"

namespace {

// The tile from top to bottom, in its own units (origin at its centre).
constexpr float Top = CardTileLook::Size.y * 0.5f;
constexpr float Inset = 8.0f;
constexpr float StripHeight = 46.0f;
constexpr float PlateHeight = 34.0f;
constexpr float GaugeHeight = 22.0f;
// Half of 260 is 130, so the usable area ends at -122, one Inset above the tile's lower edge.
constexpr float Bottom = -Top + Inset;
constexpr float GaugeCentre = Bottom + GaugeHeight * 0.5f;
// The plate stands 2 units above the gauge: -122 + 22 + 2 + 17 = -81, so it covers -98 to -64.
constexpr float PlateCentre = Bottom + GaugeHeight + 2.0f + PlateHeight * 0.5f;
// The portrait window runs from the strip's middle (the gem overlaps its corner) to the plate.
constexpr float WindowTop = Top - Inset - StripHeight * 0.5f;
// The plate's upper edge, -64. With WindowTop at 99, the window is 163 high.
constexpr float WindowBottom = PlateCentre + PlateHeight * 0.5f;
constexpr float WindowWidth = CardTileLook::Size.x - 2.0f * Inset;
// Where the art's portrait lies in the art (art's own units, origin at its centre): from its top
// down to above its monogram band.
constexpr float ArtPortraitTop = 84.0f;
// The gem's left side is one Inset from the tile's edge: -100 + 8 + 23 = -69.
constexpr float CostX = -CardTileLook::Size.x * 0.5f + Inset + StripHeight * 0.5f;

eng::GameObject& Group(const std::string& name, eng::Transform& parent, eng::Vector2 position, eng::Vector2 size) {
  return eng::UIBuilder::CreateRect(name, parent, position, size).GetGameObject();
}

// Raycasts are off so that a piece of the face doesn't catch the taps meant for the tile.
eng::Image& Flat(const std::string& name, eng::Transform& parent, eng::Vector2 position, eng::Vector2 size,
                 eng::Color color) {
  eng::Image& image = eng::UIBuilder::CreateImage(name, parent, position, size, color);
  image.SetRaycastTarget(false);
  return image;
}

eng::Text& Label(eng::Transform& parent, const std::string& name, eng::Vector2 position, eng::Vector2 size,
                 float fontSize) {
  eng::Text& text = UIPopupLook::Label(parent, name, position, size, fontSize, eng::Color::white);
  text.SetRaycastTarget(false);
  text.SetOutlineWidth(2.0f);
  return text;
}

// The static local makes the template on the first call, and all tiles share it afterwards.
std::shared_ptr<const eng::Template> IconTemplate() {
  static const auto icon = std::make_shared<eng::Template>("UI/UICardAttrIcon", [](eng::GameObject& root) {
    root.AddComponent<eng::RectTransform>().SetSizeDelta({30.0f, 30.0f});
    auto& image = root.AddComponent<eng::Image>();
    image.SetRaycastTarget(false);
    root.AddComponent<UIIconListItem>().icon = image;
  });
  return icon;
}

}  // namespace

void CardTileLook::Face(eng::Transform& body, UICardInfo& tile) {
  const float windowHeight = WindowTop - WindowBottom;
  const float windowCentre = (WindowTop + WindowBottom) * 0.5f;
  eng::GameObject& window = Group("Picture", body, {0.0f, windowCentre}, {WindowWidth, windowHeight});
  // The art below is 260 high in a window of 163, so the mask is what hides the rest of it,
  // including its monogram band.
  window.AddComponent<eng::RectMask>();
  // The art is the size of a whole card; its portrait's top meets the window's top.
  eng::GameObject& art = Group("Art", window.GetTransform(), {0.0f, windowHeight * 0.5f - ArtPortraitTop}, Size);
  tile.cardImage = Flat("CardImage", art.GetTransform(), {}, Size, eng::Color::white);

  // Gem and level share this centre line, 99, which is also the window's top: the gem's lower half
  // lies over the portrait.
  const float stripCentre = Top - Inset - StripHeight * 0.5f;
  eng::Image& cost = Flat("Cost", body, {CostX, stripCentre}, {StripHeight, StripHeight},
                          Palette::CostGem);
  cost.SetSprite(UIPopupLook::PanelSprite());
  tile.costText = Label(cost.GetTransform(), "CostText", {}, {StripHeight, StripHeight}, 28.0f);

  eng::GameObject& level = Group("Level", body, {Size.x * 0.5f - Inset - 32.0f, stripCentre}, {64.0f, 40.0f});
  tile.levelObj = level;
  tile.levelText = Label(level.GetTransform(), "LevelText", {}, {64.0f, 40.0f}, 26.0f);

  // The attribute icons run down the window's left edge, below the gem.
  const float iconsTop = stripCentre - StripHeight * 0.5f - 4.0f;
  // Icons start at 72, 4 below the gem, and the column is 132 high, so it ends at -60, 4 above the
  // name plate.
  const float iconsHeight = iconsTop - WindowBottom - 4.0f;
  eng::GameObject& attrs = Group("AttrIcons", body, {CostX, iconsTop - iconsHeight * 0.5f},
                                 {34.0f, iconsHeight});
  auto& column = attrs.AddComponent<eng::VerticalLayoutGroup>();
  column.SetSpacing(4.0f);
  column.SetChildAlignment(eng::TextAnchor::UpperCenter);
  // Without forced expansion the icons keep their own size and gather at the top, instead of
  // spreading over the column.
  column.SetChildForceExpandHeight(false);
  column.SetChildForceExpandWidth(false);
  auto& icons = attrs.AddComponent<UIIconList>();
  icons.itemTemplate = IconTemplate();
  icons.selection = UIList::Selection::None;
  tile.attrIconList = icons;

  // Mirrors the icon column on the right side, under the level text.
  eng::Image& levelUp = Flat("LevelUpAvailable", body, {Size.x * 0.5f - Inset - 20.0f, iconsTop - 20.0f}, {36.0f, 36.0f},
                             Palette::LevelUpMark);
  levelUp.SetSprite(UIPopupLook::PanelSprite());
  Label(levelUp.GetTransform(), "Arrow", {}, {36.0f, 36.0f}, 24.0f).SetText("^");
  tile.levelUpAvailableObj = levelUp.GetGameObject();

  eng::Image& plate = Flat("NamePlate", body, {0.0f, PlateCentre}, {WindowWidth, PlateHeight}, Palette::Locked);
  tile.nameText = Label(plate.GetTransform(), "NameText", {}, {WindowWidth - 4.0f, PlateHeight}, 22.0f);

  eng::GameObject& exp = Group("Exp", body, {0.0f, GaugeCentre}, {WindowWidth, GaugeHeight});
  tile.expObj = exp;
  Flat("ExpBack", exp.GetTransform(), {}, {WindowWidth, GaugeHeight}, Palette::Locked);
  eng::Image& gauge = Flat("ExpGauge", exp.GetTransform(), {}, {WindowWidth, GaugeHeight}, eng::Color::white);
  // A filled image shows progress as a fraction of its width, so the tile sets an amount and the
  // rectangle keeps its size.
  gauge.SetType(eng::Image::Type::Filled);
  gauge.SetFillMethod(eng::Image::FillMethod::Horizontal);
  tile.expGauge = gauge;
  tile.expText = Label(exp.GetTransform(), "ExpText", {}, {WindowWidth, GaugeHeight}, 18.0f);

  // Both covers span the whole tile and are stored separately, so the tile can switch them
  // independently.
  tile.unownedObj = Flat("Unowned", body, {}, Size, Palette::Locked).GetGameObject();
  eng::Image& lock = Flat("Lock", body, {}, Size, Palette::LockVeil);
  // A padlock drawn from rounded blocks: a hollow shackle standing on a body with a keyhole.
  const auto padlockPart = [&](const char* name, float above, eng::Vector2 size, eng::Color color) {
    Flat(name, lock.GetTransform(), {0.0f, windowCentre + above}, size, color).SetSprite(UIPopupLook::PanelSprite());
  };
  // The order matters: the hole has to lie on the shackle, and the lock body then covers the lower
  // ends of both. Relative to the window's centre the shackle spans 10 to 54, its hole 14 to 46
  // and the body -9 to 29, which leaves an arch 8 thick at the top.
  padlockPart("Shackle", 32.0f, {38.0f, 44.0f}, Palette::Shackle);
  padlockPart("ShackleHole", 30.0f, {20.0f, 32.0f}, Palette::InkOnLight);
  padlockPart("LockBody", 10.0f, {56.0f, 38.0f}, Palette::Shackle);
  padlockPart("Keyhole", 10.0f, {10.0f, 18.0f}, Palette::InkOnLight);
  tile.lockObj = lock.GetGameObject();
  // Spans -50 to -10 from the window's centre, just under the padlock. Its parent is the body, not
  // the veil, so it doesn't hang under lockObj.
  tile.unlockTierText = Label(body, "UnlockTierText", {0.0f, windowCentre - 30.0f}, {WindowWidth, 40.0f}, 26.0f);
}
