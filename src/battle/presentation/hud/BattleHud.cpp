#include "battle/presentation/hud/BattleHud.h"

#include <memory>
#include <string>

#include "app/resources/UISkeletonCardImage.h"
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

const eng::Color kPanel(0.05f, 0.05f, 0.12f, 0.7f);

eng::Text& Label(const std::string& name, eng::Transform& parent, eng::Vector2 at, eng::Vector2 size, float fontSize,
                 eng::TextAnchor alignment = eng::TextAnchor::MiddleCenter) {
  eng::Text& text = eng::UIBuilder::CreateText(name, parent, at, size, "", fontSize);
  text.SetAlignment(alignment);
  text.SetOutlineWidth(2.0f);
  text.SetRaycastTarget(false);
  return text;
}

eng::Image& Panel(const std::string& name, eng::Transform& parent, eng::Vector2 at, eng::Vector2 size,
                  eng::Color color = kPanel) {
  eng::Image& image = eng::UIBuilder::CreateImage(name, parent, at, size, color);
  image.SetRaycastTarget(false);
  return image;
}

// A full-screen container, inactive until its view shows it.
UIBattleWidget& Container(const std::string& name, eng::Transform& parent, bool coop, BattleContext* context) {
  eng::RectTransform& rect = eng::UIBuilder::CreateRect(name, parent);
  rect.Stretch();
  UIBattleWidget& set = rect.GetGameObject().AddComponent<UIBattleWidget>();
  set.coop = coop;
  set.SetContext(context);
  return set;
}

void Timer(eng::Transform& parent, eng::Vector2 at, BattleContext* context) {
  eng::Image& back = Panel("Timer", parent, at, {220.0f, 80.0f});
  eng::GameObject& object = back.GetGameObject();
  eng::Image& fever = Panel("Fever", back.GetTransform(), {}, {230.0f, 90.0f}, eng::Color(0.9f, 0.25f, 0.1f, 0.8f));
  UIBattleTimer& timer = object.AddComponent<UIBattleTimer>();
  timer.feverStateObj = fever.GetGameObject();
  timer.timeText = Label("Time", back.GetTransform(), {}, {210.0f, 70.0f}, 44.0f);
  timer.SetContext(context);
}

void Nexus(eng::Transform& parent, SideType side, eng::Vector2 at, BattleContext* context,
           const std::shared_ptr<const HpBarColorPalette>& palette) {
  eng::Image& back = Panel(side == SideType::Left ? "NexusLeft" : "NexusRight", parent, at, {420.0f, 50.0f});
  eng::Image& fill = Panel("Gauge", back.GetTransform(), {}, {410.0f, 40.0f}, eng::Color::white);
  fill.SetType(eng::Image::Type::Filled);
  fill.SetFillMethod(eng::Image::FillMethod::Horizontal);
  fill.SetFillAmount(1.0f);
  UINexusInfo& info = back.GetGameObject().AddComponent<UINexusInfo>();
  info.side = side;
  info.gauge = &fill;
  info.hpText = Label("Hp", back.GetTransform(), {}, {400.0f, 44.0f}, 32.0f);
  info.colorPalette = palette;
  info.SetContext(context);
}

UIBattleCardReplaceNotifier& ReplaceNotifier(eng::Transform& parent, eng::Vector2 at,
                                             const std::shared_ptr<const CardColorPalette>& palette) {
  eng::Image& back = Panel("CardReplaceNotifier", parent, at, {330.0f, 170.0f});
  eng::GameObject& object = back.GetGameObject();
  object.AddComponent<eng::CanvasGroup>().SetAlpha(0.0f);
  UIBattleCardReplaceNotifier& notifier = object.AddComponent<UIBattleCardReplaceNotifier>();
  notifier.colorPalette = palette;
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

void Player(eng::Transform& parent, BattleType type, SideType side, int playerNo, eng::Vector2 at, BattleContext* context,
            const std::shared_ptr<const CardColorPalette>& cardPalette) {
  const bool left = side == SideType::Left;
  eng::Image& back = Panel(left ? "PlayerLeft" : "PlayerRight", parent, at, {300.0f, 150.0f});
  eng::Transform& t = back.GetTransform();
  eng::GameObject& object = back.GetGameObject();
  // Inactive while it is put together: it binds itself once enabled.
  object.SetActive(false);
  UIBattlePlayerInfo& info = object.AddComponent<UIBattlePlayerInfo>();
  info.battleType = type;
  info.side = side;
  info.playerNo = playerNo;
  info.SetContext(context);
  eng::RectTransform& avatar = eng::UIBuilder::CreateRect("Avatar", t, {left ? -95.0f : 95.0f, 0.0f}, {100.0f, 130.0f});
  info.avatarImage = &avatar.GetGameObject().AddComponent<UISkeletonCardImage>();
  const float textX = left ? 50.0f : -50.0f;
  const eng::TextAnchor align = left ? eng::TextAnchor::MiddleLeft : eng::TextAnchor::MiddleRight;
  info.nameText = Label("Name", t, {textX, 35.0f}, {190.0f, 40.0f}, 24.0f, align);
  info.unitCountText = Label("UnitCount", t, {textX, -25.0f}, {190.0f, 40.0f}, 30.0f, align);

  eng::Image& bubble = Panel("Emote", t, {left ? 210.0f : -210.0f, 20.0f}, {120.0f, 120.0f}, eng::Color(1.0f, 1.0f, 1.0f, 0.9f));
  UIBattleEmote& emote = bubble.GetGameObject().AddComponent<UIBattleEmote>();
  emote.group = &bubble.GetGameObject().AddComponent<eng::CanvasGroup>();
  emote.emoteImage = &Panel("Image", bubble.GetTransform(), {}, {100.0f, 100.0f}, eng::Color::white);
  bubble.GetGameObject().SetActive(false);
  info.emote = &emote;
  info.cardReplaceNotifier = &ReplaceNotifier(t, {left ? 120.0f : -120.0f, -170.0f}, cardPalette);
  object.SetActive(true);
}

}  // namespace

BattleHud::Parts BattleHud::Create(eng::Transform& parent, BattleContext* context) {
  const auto hpPalette = eng::Resources::Load<HpBarColorPalette>(PresentationTables::ResourceName("HpBarColorPalette"));
  const auto cardPalette = eng::Resources::Load<CardColorPalette>(PresentationTables::ResourceName("CardColorPalette"));
  Parts parts;

  // Ranked, custom, practice and test battles: both nexus and both players, the local one left.
  UIBattleWidget& other = Container("BattleHudDual", parent, false, context);
  eng::Transform& o = other.GetTransform();
  Timer(o, {0.0f, 490.0f}, context);
  Nexus(o, SideType::Left, {-420.0f, 490.0f}, context, hpPalette);
  Nexus(o, SideType::Right, {420.0f, 490.0f}, context, hpPalette);
  Player(o, BattleType::Dual, SideType::Left, 0, {-790.0f, 420.0f}, context, cardPalette);
  Player(o, BattleType::Dual, SideType::Right, 1, {790.0f, 420.0f}, context, cardPalette);
  parts.otherSet = &other;

  // Cooperative battles: the two players' nexus against the waves, the wave, the score and the
  // minion that comes next.
  UIBattleWidget& coop = Container("BattleHudCoop", parent, true, context);
  eng::Transform& c = coop.GetTransform();
  Timer(c, {0.0f, 490.0f}, context);
  Nexus(c, SideType::Left, {-420.0f, 490.0f}, context, hpPalette);
  eng::Image& wave = Panel("Wave", c, {420.0f, 490.0f}, {300.0f, 60.0f});
  UIWaveInfo& waveInfo = wave.GetGameObject().AddComponent<UIWaveInfo>();
  waveInfo.waveText = Label("Text", wave.GetTransform(), {}, {290.0f, 56.0f}, 36.0f);
  waveInfo.SetContext(context);
  eng::Image& score = Panel("Score", c, {420.0f, 420.0f}, {300.0f, 60.0f});
  UIBattleScoreInfo& scoreInfo = score.GetGameObject().AddComponent<UIBattleScoreInfo>();
  scoreInfo.scoreText = Label("Text", score.GetTransform(), {}, {290.0f, 56.0f}, 36.0f);
  scoreInfo.SetContext(context);
  Player(c, BattleType::Coop, SideType::Left, 0, {-790.0f, 420.0f}, context, cardPalette);
  Player(c, BattleType::Coop, SideType::Right, 1, {790.0f, 420.0f}, context, cardPalette);
  eng::Image& next = Panel("NextMinion", c, {790.0f, 230.0f}, {160.0f, 190.0f});
  Label("Title", next.GetTransform(), {0.0f, 75.0f}, {150.0f, 30.0f}, 22.0f).SetText("NEXT");
  UINextMinionInfo& nextInfo = next.GetGameObject().AddComponent<UINextMinionInfo>();
  eng::Image& minion = Panel("Card", next.GetTransform(), {0.0f, -15.0f}, {140.0f, 150.0f}, eng::Color::white);
  minion.GetGameObject().SetActive(false);
  nextInfo.cardImage = &minion;
  nextInfo.SetContext(context);
  parts.coopSet = &coop;

  // The announcements, above the sets.
  eng::Image& countdown = Panel("BattleEventNotification", parent, {0.0f, 260.0f}, {760.0f, 110.0f});
  countdown.GetGameObject().AddComponent<eng::CanvasGroup>();
  UIBattleEventNotification& notification = countdown.GetGameObject().AddComponent<UIBattleEventNotification>();
  notification.remainTimeText = Label("Text", countdown.GetTransform(), {}, {740.0f, 100.0f}, 48.0f);
  notification.SetContext(context);
  parts.countdown = &notification;

  eng::Image& waveBanner = Panel("BattleWaveNotification", parent, {0.0f, 120.0f}, {760.0f, 260.0f});
  UIBattleWaveNotification& waveNotification = waveBanner.GetGameObject().AddComponent<UIBattleWaveNotification>();
  waveNotification.waveText = Label("Wave", waveBanner.GetTransform(), {0.0f, 80.0f}, {740.0f, 80.0f}, 64.0f);
  eng::RectTransform& boss = eng::UIBuilder::CreateRect("Boss", waveBanner.GetTransform(), {0.0f, -40.0f}, {700.0f, 160.0f});
  waveNotification.bossRoot = boss.GetGameObject();
  eng::RectTransform& bossArt = eng::UIBuilder::CreateRect("Image", boss.GetTransform(), {-200.0f, 0.0f}, {140.0f, 150.0f});
  waveNotification.bossImage = &bossArt.GetGameObject().AddComponent<UISkeletonCardImage>();
  waveNotification.bossNameText = Label("Name", boss.GetTransform(), {80.0f, 0.0f}, {420.0f, 60.0f}, 40.0f);
  parts.waveNotification = &waveNotification;
  return parts;
}
