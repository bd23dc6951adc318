/*
 * Builds the battle HUD's widget tree in code and wires each view to its texts, images and
 * palette. Create makes two full-screen sets, one for cooperative battles and one for the rest,
 * from shared helpers for the clock, the nexus gauges and the player panels, then adds the
 * announcements directly under the parent. The helpers mirror their layout by side, so that the
 * left and right halves match. The same context pointer is passed on to the widgets, and null is
 * passed on as it is.
 */
#include "battle/presentation/hud/BattleHud.h"

#include <memory>
#include <string>

#include "app/resources/UISkeletonCardImage.h"
#include "app/ui/Palette.h"
#include "app/ui/ScreenZones.h"
#include "battle/presentation/BattleZones.h"
#include "battle/presentation/hud/TopRowInset.h"
#include "battle/presentation/hud/UIBattleEmote.h"
#include "battle/presentation/hud/UIBattleEventNotification.h"
#include "battle/presentation/hud/UIBattlePlayerInfo.h"
#include "battle/presentation/hud/UIBattleScoreInfo.h"
#include "battle/presentation/hud/UIBattleTimer.h"
#include "battle/presentation/hud/UIBattleWaveNotification.h"
#include "battle/presentation/hud/UIBattleWidget.h"
#include "battle/presentation/hud/UINexusInfo.h"
#include "battle/presentation/hud/UINextMinionInfo.h"
#include "battle/presentation/hud/UIWaveInfo.h"
#include "battle/presentation/replacement/UIBattleCardReplaceNotifier.h"
#include "foundation/presentation/CardColorPalette.h"
#include "foundation/presentation/HpBarColorPalette.h"
#include "foundation/presentation/PresentationTables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"

namespace {

using Z = BattleZones;

// The base of the HUD's texts: created empty, outlined, and deaf to pointer input so that touches
// pass through to the field. Callers that lay the rect out themselves afterwards pass a zero
// position and size.
eng::Text& Label(const std::string& name, eng::Transform& parent, eng::Vector2 at, eng::Vector2 size, float fontSize,
                 eng::TextAnchor alignment = eng::TextAnchor::MiddleCenter) {
  eng::Text& text = eng::UIBuilder::CreateText(name, parent, at, size, "", fontSize);
  text.SetAlignment(alignment);
  text.SetOutlineWidth(2.0f);
  text.SetRaycastTarget(false);
  return text;
}

// A label over the whole of its panel, less the panel's rim.
eng::Text& Filling(const std::string& name, eng::Transform& parent, float fontSize) {
  eng::Text& text = Label(name, parent, {}, {}, fontSize);
  ScreenZones::Inset(text.Rect(), Palette::Padding * 0.5f, Palette::Padding * 0.5f, 0.0f, 0.0f);
  return text;
}

// Like Label, takes no pointer input. Callers pass an empty size when they stretch or pin the rect
// right after.
eng::Image& Panel(const std::string& name, eng::Transform& parent, eng::Vector2 at, eng::Vector2 size,
                  eng::Color color = Palette::BattlePanel) {
  eng::Image& image = eng::UIBuilder::CreateImage(name, parent, at, size, color);
  image.SetRaycastTarget(false);
  return image;
}

// A panel of the top row stretched between two neighbours (see BattleZones::AlongTop).
eng::Image& Between(const std::string& name, eng::Transform& parent, float fromAnchor, float fromInset, float toAnchor,
                    float toInset, float top, float height) {
  eng::Image& image = Panel(name, parent, {}, {});
  Z::AlongTop(image.Rect(), fromAnchor, fromInset, toAnchor, toInset, top, height);
  return image;
}

// A full-screen container, inactive until its view shows it.
UIBattleWidget& Container(const std::string& name, eng::Transform& parent, bool coop, BattleContext* context) {
  // The stretch makes the container match its parent, so the anchors used by its children, from 0
  // to 1, are fractions of the parent's whole width.
  eng::RectTransform& rect = eng::UIBuilder::CreateRect(name, parent);
  rect.Stretch();
  rect.GetGameObject().AddComponent<TopRowInset>().kind = TopRowInset::Kind::Container;
  UIBattleWidget& set = rect.GetGameObject().AddComponent<UIBattleWidget>();
  set.coop = coop;
  set.SetContext(context);
  return set;
}

void Timer(eng::Transform& parent, BattleContext* context) {
  eng::Image& back = Panel("Timer", parent, {}, Z::Clock);
  ScreenZones::Pin(back.Rect(), ScreenZones::Top, {0.0f, -Z::Gap}, Z::Clock);
  eng::GameObject& object = back.GetGameObject();
  eng::Image& fever = Panel("Fever", back.GetTransform(), {}, {}, Palette::Fever);
  // Negative insets push the edges outwards, so the fever panel stands out 5 units beyond the
  // clock on each side and shows as a frame around it.
  ScreenZones::Inset(fever.Rect(), -5.0f, -5.0f, -5.0f, -5.0f);
  UIBattleTimer& timer = object.AddComponent<UIBattleTimer>();
  timer.feverStateObj = fever.GetGameObject();
  timer.timeText = Filling("Time", back.GetTransform(), 44.0f);
  timer.SetContext(context);
}

// The side's nexus gauge, from its player's panel to the clock.
void Nexus(eng::Transform& parent, SideType side, BattleContext* context,
           const std::shared_ptr<const HpBarColorPalette>& palette) {
  const bool left = side == SideType::Left;
  // The two sides are mirror images: the left gauge runs from the left edge (0) to the centre
  // (0.5), the right one from the centre to the right edge (1). The insets swap with them, so the
  // clearance for the player panel stays on the outer end and the one for the clock on the inner
  // end.
  eng::Image& back = left ? Between("NexusLeft", parent, 0.0f, Z::BesidePanel, 0.5f, Z::BesideClock, Z::GaugeTop, Z::GaugeHeight)
                          : Between("NexusRight", parent, 0.5f, Z::BesideClock, 1.0f, Z::BesidePanel, Z::GaugeTop, Z::GaugeHeight);
  eng::Image& fill = Panel("Gauge", back.GetTransform(), {}, {}, eng::Color::white);
  ScreenZones::Inset(fill.Rect(), 5.0f, 5.0f, 5.0f, 5.0f);
  fill.SetType(eng::Image::Type::Filled);
  fill.SetFillMethod(eng::Image::FillMethod::Horizontal);
  // Starts full, so the gauge does not look empty before the first HP value arrives.
  fill.SetFillAmount(1.0f);
  UINexusInfo& info = back.GetGameObject().AddComponent<UINexusInfo>();
  info.side = side;
  info.gauge = &fill;
  info.hpText = &Filling("Hp", back.GetTransform(), 32.0f);
  info.colorPalette = palette;
  info.SetContext(context);
}

// Builds the small panel that shows one card going out and another coming in. It is a child of the
// player's panel and so follows it. It is returned inactive and with alpha 0, so activating it is
// not enough to make it visible: the alpha has to be raised too.
UIBattleCardReplaceNotifier& ReplaceNotifier(eng::Transform& parent, bool left,
                                             const std::shared_ptr<const CardColorPalette>& palette) {
  // Under its player's panel, towards the screen's middle.
  constexpr eng::Vector2 size{330.0f, 170.0f};
  eng::Image& back = Panel("CardReplaceNotifier", parent, {}, size);
  const eng::Vector2 corner = left ? ScreenZones::TopLeft : ScreenZones::TopRight;
  // Anchored to the parent's bottom edge but pivoted at its own top corner, so it hangs below with
  // one gap between. Taking x from the corner keeps the outer edges of both panels in line, on the
  // left as on the right.
  back.Rect().Set({corner.x, 0.0f}, {corner.x, 0.0f}, corner, {0.0f, -Z::Gap}, size);
  eng::GameObject& object = back.GetGameObject();
  object.AddComponent<eng::CanvasGroup>().SetAlpha(0.0f);
  UIBattleCardReplaceNotifier& notifier = object.AddComponent<UIBattleCardReplaceNotifier>();
  notifier.colorPalette = palette;
  // The table holds pointers to the notifier's own handles, so one loop can build both cards and
  // store the results straight into the notifier. The cards are 120 wide and centred at -90 and
  // 90: they cover -150 to -30 and 30 to 150, which leaves exactly the 60 units the arrow takes
  // and 15 at either end of the 330.
  struct Card {
    const char* name;
    float x;
    eng::Handle<eng::Image>* image;
    eng::Handle<eng::Gradient>* bg;
  } cards[] = {{"Out", -90.0f, &notifier.outCardImage, &notifier.outCardBgImage},
               {"In", 90.0f, &notifier.inCardImage, &notifier.inCardBgImage}};
  for (const Card& card : cards) {
    eng::Image& bg = Panel(std::string(card.name) + "Bg", back.GetTransform(), {card.x, 0.0f}, {120.0f, 150.0f}, eng::Color::white);
    *card.bg = &bg.GetGameObject().AddComponent<eng::Gradient>();
    *card.image = &Panel(std::string(card.name) + "Card", bg.GetTransform(), {}, {110.0f, 140.0f}, eng::Color::white);
  }
  Label("Arrow", back.GetTransform(), {}, {60.0f, 60.0f}, 44.0f).SetText(">");
  object.SetActive(false);
  return notifier;
}

// Builds one player's panel with avatar, name, unit count, emote bubble and card notifier. The
// side decides the layout and playerNo the player, as two separate arguments; Create pairs left
// with 0 and right with 1.
void Player(eng::Transform& parent, BattleType type, SideType side, int playerNo, BattleContext* context,
            const std::shared_ptr<const CardColorPalette>& cardPalette) {
  const bool left = side == SideType::Left;
  eng::Image& back = Panel(left ? "PlayerLeft" : "PlayerRight", parent, {}, Z::PlayerPanel);
  ScreenZones::Pin(back.Rect(), left ? ScreenZones::TopLeft : ScreenZones::TopRight, {left ? Z::Gap : -Z::Gap, -Z::Gap},
                   Z::PlayerPanel);
  eng::Transform& t = back.GetTransform();
  eng::GameObject& object = back.GetGameObject();
  // Inactive while it is put together: it binds itself once enabled.
  object.SetActive(false);
  UIBattlePlayerInfo& info = object.AddComponent<UIBattlePlayerInfo>();
  info.battleType = type;
  info.side = side;
  info.playerNo = playerNo;
  info.SetContext(context);
  // The avatar at the screen's edge, the texts beside it towards the middle.
  constexpr eng::Vector2 avatarSize{100.0f, 130.0f};
  constexpr float inset = Palette::Padding * 0.5f;
  // Three insets are taken off: one outside the avatar, one between avatar and text, one at the
  // panel's inner edge. Changing the avatar's width changes the text width with it.
  constexpr float textWidth = Z::PlayerPanel.x - avatarSize.x - 3.0f * inset;
  // Pivoted at its centre, which the art is drawn about.
  eng::RectTransform& avatar = eng::UIBuilder::CreateRect("Avatar", t);
  const float edge = left ? 0.0f : 1.0f;
  // Because the pivot is the centre, the offset from the edge is the inset plus half the width, 50
  // here. It is negated on the right, where moving inwards means going left.
  const float avatarX = inset + avatarSize.x * 0.5f;
  avatar.Set({edge, 0.5f}, {edge, 0.5f}, ScreenZones::Center, {left ? avatarX : -avatarX, 0.0f}, avatarSize);
  info.avatarImage = &avatar.GetGameObject().AddComponent<UISkeletonCardImage>();
  const eng::TextAnchor align = left ? eng::TextAnchor::MiddleLeft : eng::TextAnchor::MiddleRight;
  // The texts are pinned to the inner corner, away from the avatar, yet aligned towards it. On the
  // left panel that is the top right corner with left-aligned text, so short names still begin
  // next to the avatar.
  const eng::Vector2 textCorner = left ? ScreenZones::TopRight : ScreenZones::TopLeft;
  const float textX = left ? -inset : inset;
  // Two lines, so that the longest name keeps its tier beside or below it.
  eng::Text& name = Label("Name", t, {}, {}, 22.0f, align);
  ScreenZones::Pin(name.Rect(), textCorner, {textX, -inset}, {textWidth, 64.0f});
  info.nameText = &name;
  eng::Text& count = Label("UnitCount", t, {}, {}, 30.0f, align);
  // Pinned to the bottom while the name is pinned to the top, so the two grow from opposite edges
  // of the panel.
  ScreenZones::Pin(count.Rect(), left ? ScreenZones::BottomRight : ScreenZones::BottomLeft, {textX, inset},
                   {textWidth, 40.0f});
  info.unitCountText = &count;

  // A received emote pops up beside the avatar, over the gauge.
  constexpr eng::Vector2 bubbleSize{120.0f, 120.0f};
  eng::Image& bubble = Panel("Emote", t, {}, bubbleSize, Palette::Balloon);
  // The anchor is the panel's inner top corner and the pivot is the bubble's corner facing it, so
  // the bubble lies wholly outside the panel, one gap towards the middle, with both tops level.
  bubble.Rect().Set({left ? 1.0f : 0.0f, 1.0f}, {left ? 1.0f : 0.0f, 1.0f}, left ? ScreenZones::TopLeft : ScreenZones::TopRight,
                    {left ? Z::Gap : -Z::Gap, 0.0f}, bubbleSize);
  UIBattleEmote& emote = bubble.GetGameObject().AddComponent<UIBattleEmote>();
  emote.group = &bubble.GetGameObject().AddComponent<eng::CanvasGroup>();
  emote.emoteImage = &Panel("Image", bubble.GetTransform(), {}, {100.0f, 100.0f}, eng::Color::white);
  // Hidden on its own, so that activating the panel below does not show an empty bubble.
  bubble.GetGameObject().SetActive(false);
  info.emote = &emote;
  info.cardReplaceNotifier = &ReplaceNotifier(t, left, cardPalette);
  // Must stay the last step: by now the context, player and child handles that the info view binds
  // with are all set.
  object.SetActive(true);
}

}  // namespace

// Fills all four parts. The returned pointers do not own anything: the widgets belong to the
// objects under parent and become invalid when those are destroyed.
BattleHud::Parts BattleHud::Create(eng::Transform& parent, BattleContext* context) {
  // Each palette is loaded once and shared by both sets.
  const auto hpPalette = eng::Resources::Load<HpBarColorPalette>(PresentationTables::ResourceName("HpBarColorPalette"));
  const auto cardPalette = eng::Resources::Load<CardColorPalette>(PresentationTables::ResourceName("CardColorPalette"));
  Parts parts;

  // Ranked, custom, practice and test battles: both nexus and both players, the local one left.
  UIBattleWidget& other = Container("BattleHudDual", parent, false, context);
  eng::Transform& o = other.GetTransform();
  Timer(o, context);
  Nexus(o, SideType::Left, context, hpPalette);
  Nexus(o, SideType::Right, context, hpPalette);
  Player(o, BattleType::Dual, SideType::Left, 0, context, cardPalette);
  Player(o, BattleType::Dual, SideType::Right, 1, context, cardPalette);
  parts.otherSet = &other;

  // Cooperative battles: the two players' nexus against the waves, the wave and the score where the
  // other nexus would be, and the minion that comes next below them, beside the waves' nexus.
  UIBattleWidget& coop = Container("BattleHudCoop", parent, true, context);
  eng::Transform& c = coop.GetTransform();
  Timer(c, context);
  Nexus(c, SideType::Left, context, hpPalette);
  // Takes the span a right nexus gauge would have, from the clock to the right player's panel,
  // which exists in this set as well.
  eng::Image& wave = Between("Wave", c, 0.5f, Z::BesideClock, 1.0f, Z::BesidePanel, Z::Gap, Z::InfoHeight);
  UIWaveInfo& waveInfo = wave.GetGameObject().AddComponent<UIWaveInfo>();
  waveInfo.waveText = &Filling("Text", wave.GetTransform(), UIWaveInfo::Font);
  waveInfo.SetContext(context);
  // Starts one gap, one row height and another gap from the top, which puts it one gap below the
  // wave row. A change of InfoHeight moves it along.
  eng::Image& score = Between("Score", c, 0.5f, Z::BesideClock, 1.0f, Z::BesidePanel, Z::Gap + Z::InfoHeight + Z::Gap, Z::InfoHeight);
  UIBattleScoreInfo& scoreInfo = score.GetGameObject().AddComponent<UIBattleScoreInfo>();
  scoreInfo.scoreText = &Filling("Text", score.GetTransform(), 36.0f);
  scoreInfo.SetContext(context);
  Player(c, BattleType::Coop, SideType::Left, 0, context, cardPalette);
  Player(c, BattleType::Coop, SideType::Right, 1, context, cardPalette);
  eng::Image& next = Panel("NextMinion", c, {}, Z::NextMinion);
  // The share is measured from the right edge: a share of 0.2 would give 0.8. With the pivot at
  // the top right, the panel ends at that point and extends to the left of it, clear of the waves'
  // nexus.
  const float nexusEdge = 1.0f - Z::NexusShare;
  next.Rect().Set({nexusEdge, 1.0f}, {nexusEdge, 1.0f}, ScreenZones::TopRight, {0.0f, -Z::NextMinionTop}, Z::NextMinion);
  eng::Text& title = Label("Title", next.GetTransform(), {}, {}, 22.0f);
  ScreenZones::SpanTop(title.Rect(), 30.0f);
  title.SetText("NEXT");
  UINextMinionInfo& nextInfo = next.GetGameObject().AddComponent<UINextMinionInfo>();
  eng::Image& minion = Panel("Card", next.GetTransform(), {}, {}, eng::Color::white);
  // The 30 at the top matches the height of the title strip, so the card begins right under it.
  // Change the two together.
  ScreenZones::Inset(minion.Rect(), 10.0f, 10.0f, 30.0f, 10.0f);
  // Inactive at first, because there is no minion to show yet and the image would be a blank white
  // rectangle.
  minion.GetGameObject().SetActive(false);
  nextInfo.cardImage = &minion;
  nextInfo.SetContext(context);
  parts.coopSet = &coop;

  // The announcements, over the field's middle, above the sets.
  eng::Image& countdown = Panel("BattleEventNotification", parent, {0.0f, 260.0f}, {760.0f, 110.0f});
  // Added before the notification component, so the group is already on the object when that
  // component is attached.
  countdown.GetGameObject().AddComponent<eng::CanvasGroup>();
  UIBattleEventNotification& notification = countdown.GetGameObject().AddComponent<UIBattleEventNotification>();
  notification.remainTimeText = Label("Text", countdown.GetTransform(), {}, {740.0f, 100.0f}, 48.0f);
  notification.SetContext(context);
  parts.countdown = &notification;

  // Centred at 120 and 260 high, it covers -10 to 250. The countdown covers 205 to 315, so the two
  // panels overlap between 205 and 250 when both are shown.
  eng::Image& waveBanner = Panel("BattleWaveNotification", parent, {0.0f, 120.0f}, {760.0f, 260.0f});
  UIBattleWaveNotification& waveNotification = waveBanner.GetGameObject().AddComponent<UIBattleWaveNotification>();
  waveNotification.waveText = Label("Wave", waveBanner.GetTransform(), {0.0f, 80.0f}, {740.0f, 80.0f}, 64.0f);
  // Covers -120 to 40 inside the banner, and the wave text above it 40 to 120, so they meet
  // without overlapping. Taller text would need the boss row moved down.
  eng::RectTransform& boss = eng::UIBuilder::CreateRect("Boss", waveBanner.GetTransform(), {0.0f, -40.0f}, {700.0f, 160.0f});
  waveNotification.bossRoot = boss.GetGameObject();
  // The art covers -270 to -130 across the row and the name -130 to 290, so the name starts where
  // the art ends.
  eng::RectTransform& bossArt = eng::UIBuilder::CreateRect("Image", boss.GetTransform(), {-200.0f, 0.0f}, {140.0f, 150.0f});
  waveNotification.bossImage = &bossArt.GetGameObject().AddComponent<UISkeletonCardImage>();
  waveNotification.bossNameText = Label("Name", boss.GetTransform(), {80.0f, 0.0f}, {420.0f, 60.0f}, 40.0f);
  parts.waveNotification = &waveNotification;
  return parts;
}
