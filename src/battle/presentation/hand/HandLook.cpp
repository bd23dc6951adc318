/*
 * Supplies the hand's look as code: RegisterTemplates files sprite factories and template builders
 * under fixed names, and the builders assemble the object trees. BuildCard and BuildControls store
 * the parts they create in the public fields of UICard, UIBattleControls and UICardPool, so those
 * classes need no search by child name. Loads go by name too: the card builder asks for the frame
 * sprites and the icon template, the controls builder for the card template. Those names have to
 * be registered by the time a builder runs.
 */
#include "battle/presentation/hand/HandLook.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/hud/UITutorialGuide.h"
#include "app/resources/UISkeletonCardImage.h"
#include "app/ui/Palette.h"
#include "app/ui/ScreenZones.h"
#include "app/widgets/UIIconList.h"
#include "app/widgets/UIIconListItem.h"
#include "battle/presentation/BattleZones.h"
#include "battle/presentation/hand/HandRowScale.h"
#include "battle/presentation/hand/UIBattleControls.h"
#include "battle/presentation/hand/UICard.h"
#include "battle/presentation/hand/UICardPool.h"
#include "battle/presentation/hand/UICardSlot.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/presentation/CardColorPalette.h"
#include "foundation/presentation/PresentationTables.h"
#include "foundation/utils/Tutorial.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Sprite.h"
#include "platform/gfx/Texture.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"

namespace {

// Shared by the card, its background, frame and gauge, and by the slots, so a card fits a slot of
// scale 1 exactly.
constexpr eng::Vector2 kCardSize = BattleZones::Card;
// The floor for the slot count, used as well when no balance data is loaded.
constexpr int kCurrentSlots = 4;

// White so that the image's colour tints it: a rim `width` pixels wide, open inside.
std::shared_ptr<eng::Sprite> DrawFrame(std::string name, int width, eng::Color32 rim) {
  constexpr int kW = 50;
  constexpr int kH = 65;
  eng::Bitmap pixels(kW, kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // Distance in pixels to the nearest side, 0 on the outermost ring. With width 2, the pixel
      // (1, 30) gives min(1, 30, 48, 34) = 1 and is painted; (2, 30) gives 2 and stays open.
      const int edge = std::min({x, y, kW - 1 - x, kH - 1 - y});
      if (edge < width) pixels.SetPixel(x, y, rim);
    }
  }
  // One pixel more than the rim, so the slices cut through the open inside: a rim of 4 gets a
  // border of 5. The rim then lies wholly in the border slices and keeps its thickness when the
  // frame is stretched to card size.
  const auto border = static_cast<float>(width + 1);
  return eng::Sprite::Create(std::move(name), eng::Texture::Create(std::move(pixels), eng::FilterMode::Point),
                             eng::Sprite::Options{{0.5f, 0.5f}, 25.0f, eng::SpriteBorder{border, border, border, border}});
}

eng::Text& Label(const std::string& name, eng::Transform& parent, eng::Vector2 position, eng::Vector2 size,
                 float fontSize, eng::Color color = eng::Color::white) {
  eng::Text& text = eng::UIBuilder::CreateText(name, parent, position, size, "", fontSize, color);
  text.SetAlignment(eng::TextAnchor::MiddleCenter);
  text.SetOutlineWidth(2.0f);
  // Text lying on a card must not catch the tap meant for the card's root image.
  text.SetRaycastTarget(false);
  return text;
}

eng::Image& Picture(const std::string& name, eng::Transform& parent, eng::Vector2 position, eng::Vector2 size,
                    eng::Color color) {
  eng::Image& image = eng::UIBuilder::CreateImage(name, parent, position, size, color);
  // As with the labels, taps pass through to the card's root image.
  image.SetRaycastTarget(false);
  return image;
}

// The scale sits on the slot's transform and not in its size, because
// UIBattleControls::OnCardCreated copies that local scale to a card it places without a slide.
UICardSlot& Slot(const std::string& name, eng::Transform& parent, CardSlotType type, int index, eng::Vector2 position,
                 float scale) {
  eng::RectTransform& rect = eng::UIBuilder::CreateRect(name, parent, position, kCardSize);
  rect.GetTransform().SetLocalScale({scale, scale, 1.0f});
  auto& slot = rect.GetGameObject().AddComponent<UICardSlot>();
  slot.slotType = type;
  slot.slotIndex = index;
  return slot;
}

}  // namespace

// A maxCard of 0 or 3 gives 4 slots, 6 gives 6.
int HandLook::CurrentSlots(int maxCard) { return std::max(kCurrentSlots, maxCard); }

void HandLook::RegisterTemplates() {
  eng::Resources::Register<eng::Sprite>(std::string(HeroFrameSprite), eng::Resources::Factory<eng::Sprite>([] {
    return DrawFrame(std::string(HeroFrameSprite), 2, eng::Color32(235, 225, 200, 255));
  }));
  // Twice the hero rim's thickness, so the two kinds of card differ in shape as well as in colour.
  eng::Resources::Register<eng::Sprite>(std::string(SpellFrameSprite), eng::Resources::Factory<eng::Sprite>([] {
    return DrawFrame(std::string(SpellFrameSprite), 4, eng::Color32(190, 120, 255, 255));
  }));
  eng::Template::Register(std::string(AttrIconTemplate), [](eng::GameObject& root) {
    auto& rect = root.AddComponent<eng::RectTransform>();
    rect.SetSizeDelta({40.0f, 40.0f});
    eng::Image& icon = root.AddComponent<eng::Image>();
    icon.SetRaycastTarget(false);
    // Icons that are not square fit inside the 40 × 40 box undistorted.
    icon.SetPreserveAspect(true);
    root.AddComponent<UIIconListItem>().icon = &icon;
  });
  eng::Template::Register(std::string(UIBattleControls::CardTemplateName), BuildCard);
  eng::Template::Register(std::string(UIBattleControls::TemplateName), BuildControls);
}

// Children are added from back to front: background, art, frame, gauge, then the badges. Inserting
// one before the frame would shift the index at which the frame effect goes in.
void HandLook::BuildCard(eng::GameObject& root) {
  auto& rect = root.AddComponent<eng::RectTransform>();
  rect.SetSizeDelta(kCardSize);
  // The tap target: the whole card.
  root.AddComponent<eng::Image>().SetColor(Palette::Clear);
  UICard& card = root.AddComponent<UICard>();
  eng::Transform& t = root.GetTransform();

  // Children 0 and 1; the frame effect goes in as child 2, above the art and below the frame.
  eng::Image& bg = Picture("Bg", t, {}, kCardSize, eng::Color::white);
  card.bgImage = &bg.GetGameObject().AddComponent<eng::Gradient>();
  // The background's rect, not the card's own.
  card.root = bg.GetGameObject().GetComponent<eng::RectTransform>();
  eng::RectTransform& art = eng::UIBuilder::CreateRect("Art", t, {0.0f, 10.0f}, {180.0f, 200.0f});
  card.cardImage = &art.GetGameObject().AddComponent<UISkeletonCardImage>();

  eng::Image& frame = Picture("Frame", t, {}, kCardSize, eng::Color::white);
  frame.SetType(eng::Image::Type::Sliced);
  card.frameImage = &frame;
  // Both frames stay on the card; a newly built one wears the hero frame.
  card.heroFrameSprite = eng::Resources::Load<eng::Sprite>(std::string(HeroFrameSprite));
  card.spellFrameSprite = eng::Resources::Load<eng::Sprite>(std::string(SpellFrameSprite));
  frame.SetSprite(card.heroFrameSprite);

  // Energy still missing reads as the card filling up from the bottom.
  eng::Image& gauge = Picture("Gauge", t, {}, kCardSize, Palette::EnergyMissing);
  gauge.SetType(eng::Image::Type::Filled);
  gauge.SetFillMethod(eng::Image::FillMethod::Vertical);
  // The fill amount counts only for an image of the Filled type. Zero draws nothing, so a new card
  // starts without the shade.
  gauge.SetFillAmount(0.0f);
  card.gaugeImage = &gauge;

  eng::Image& cost = Picture("Cost", t, {-75.0f, 105.0f}, {56.0f, 56.0f}, Palette::CostGem);
  // The text is a child of the gem, so switching this object off hides both.
  card.costRootObj = &cost.GetGameObject();
  card.costText = &Label("CostText", cost.GetTransform(), {}, {56.0f, 56.0f}, 34.0f);

  eng::Image& level = Picture("Level", t, {0.0f, -110.0f}, {110.0f, 34.0f}, Palette::Dim);
  card.levelRootObj = &level.GetGameObject();
  card.levelText = &Label("LevelText", level.GetTransform(), {}, {110.0f, 34.0f}, 26.0f);

  // Takes the same spot as the level badge, so the two would overlap if both were shown.
  eng::RectTransform& spell = eng::UIBuilder::CreateRect("SpellState", t, {0.0f, -110.0f}, {180.0f, 34.0f});
  card.spellStateObj = &spell.GetGameObject();
  for (int i = 0; i < SpellStackMarkers; ++i) {
    // Centres the row on its parent: four markers 30 apart land at −45, −15, 15 and 45. The factor
    // 0.5f keeps the half of (4 − 1) / 2; integer division would give 1 and push the row 15 to the
    // right.
    const float x = (static_cast<float>(i) - (SpellStackMarkers - 1) * 0.5f) * 30.0f;
    eng::Image& marker =
        Picture("Stack" + std::to_string(i), spell.GetTransform(), {x, 0.0f}, {22.0f, 22.0f}, Palette::SpellStack);
    // Index 0 is the leftmost marker.
    card.spellStacks.emplace_back(marker.GetGameObject());
  }

  eng::RectTransform& icons = eng::UIBuilder::CreateRect("AttrIcons", t, {65.0f, 105.0f}, {90.0f, 40.0f});
  auto& row = icons.GetGameObject().AddComponent<eng::HorizontalLayoutGroup>();
  row.SetSpacing(4.0f);
  // Icons gather at the right edge, so a single one sits in the card's corner. Two of 40 with the
  // gap of 4 take 84 of the 90 units.
  row.SetChildAlignment(eng::TextAnchor::MiddleRight);
  auto& list = icons.GetGameObject().AddComponent<UIIconList>();
  // The icons are for display and cannot be picked.
  list.selection = UIList::Selection::None;
  list.itemTemplate = eng::Resources::Load<eng::Template>(std::string(AttrIconTemplate));
  card.attrIconList = &list;

  // Above the card, clear of its art: a pulsing tag until the player has played a card once.
  UITutorialGuide& guide = UITutorialGuide::Place(t, TutorialType::UseCard, {120.0f, 50.0f});
  guide.GetComponent<eng::RectTransform>()->SetAnchoredPosition({0.0f, 170.0f});
  // The caption hangs under the guide's glow object, so it shows and hides with it; a guide
  // without one gets no caption.
  if (eng::GameObject* glow = guide.root.Get()) Label("Tap", glow->GetTransform(), {}, {120.0f, 50.0f}, 30.0f).SetText("TAP");
  card.tutorialGuide = &guide.GetGameObject();

  card.colorPalette = eng::Resources::Load<CardColorPalette>(PresentationTables::ResourceName("CardColorPalette"));
}

void HandLook::BuildControls(eng::GameObject& root) {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  // Counted once, when the hand is built: balance data loaded later adds no slots to it. Without
  // balance data the 0 turns into four slots.
  const int slots = CurrentSlots(balance != nullptr ? balance->MaxCard() : 0);
  // The current slots centred on the bottom edge, just above the energy bar; the next card hangs
  // off their left end.
  auto& rect = root.AddComponent<eng::RectTransform>();
  ScreenZones::Pin(rect, ScreenZones::Bottom, {0.0f, BattleZones::HandBottom}, {BattleZones::SlotsWidth(slots), kCardSize.y});
  // The count is set after the component is added. Should OnEnable have scaled the row with 0
  // slots by then, the next Update puts it right.
  root.AddComponent<HandRowScale>().slots = slots;
  UIBattleControls& controls = root.AddComponent<UIBattleControls>();
  eng::Transform& t = root.GetTransform();

  // The pool is a child of the widget, so idle cards are among its descendants;
  // UIBattleControls::LiveCards has to leave them out.
  eng::GameObject& poolObject = eng::GameObject::Create("UICardPool", &t);
  poolObject.AddComponent<eng::RectTransform>();
  auto& pool = poolObject.AddComponent<UICardPool>();
  pool.cardTemplate = eng::Resources::Load<eng::Template>(std::string(UIBattleControls::CardTemplateName));
  controls.cardPool = &pool;

  // The single next slot. UIBattleControls reads the first entry of nextCardSlots, so the list
  // must not stay empty.
  UICardSlot& next = Slot("NextSlot", t, CardSlotType::Next, 0, BattleZones::NextSlot(slots), BattleZones::NextCardScale);
  controls.nextCardSlots.emplace_back(next);
  for (int i = 0; i < slots; ++i) {
    const eng::Vector2 position{BattleZones::SlotX(i, slots), 0.0f};
    // The slot index equals the position in the list. FindEmptySlot fills the slots in this order,
    // and the index also sets how late a dealt card slides in.
    controls.currentCardSlots.emplace_back(Slot("Slot" + std::to_string(i), t, CardSlotType::Current, i, position, 1.0f));
  }
  // Played cards fly up into the battlefield.
  controls.center = &eng::UIBuilder::CreateRect("Center", t, {0.0f, 420.0f}, {10.0f, 10.0f});
}
